#include "RemoteCore/Host/PicturePipeline.h"

#include <fmt/format.h>

#include "RemoteCore/Media/EncodeCredit.h"

namespace qel {
namespace {

constexpr int picturesInFlight = 3;

std::shared_ptr<VideoEncoder> makeEncoder(CaptureSize size, const HostSettings& settings) {
  const auto codec = settings.codecPreference == CodecPreference::h264 ? VideoCodec::h264 : VideoCodec::hevc;
  const bool allowsSoftwareHEVC = settings.codecPreference == CodecPreference::hevc;
  return VideoEncoder::create(size.width, size.height, settings.fps, bitrate(settings.quality, settings.fps),
                              codec, allowsSoftwareHEVC);
}

}  // namespace

void PicturePipeline::warmUp(const HostSettings& settings) {
  runInBackground("qel.host.warmup", [settings] { makeEncoder({320, 240}, settings); });
}

std::shared_ptr<PicturePipeline> PicturePipeline::create(const HostContext& context,
                                                         const DisplayInfo& display,
                                                         const HostSettings& settings,
                                                         VideoSender::Link link) {
  auto encoder =
      makeEncoder(captureSize(settings.quality, display.pixelWidth, display.pixelHeight), settings);
  if (!encoder) return nullptr;
  return std::shared_ptr<PicturePipeline>(
      new PicturePipeline(context, display.id, std::move(encoder), std::move(link)));
}

PicturePipeline::PicturePipeline(const HostContext& context, std::uint32_t displayID,
                                 std::shared_ptr<VideoEncoder> encoder, VideoSender::Link link)
    : context_(context),
      displayID_(displayID),
      encoder_(std::move(encoder)),
      sender_(std::make_shared<VideoSender>(std::move(link), context.tally)) {
  connectEncoder();
}

void PicturePipeline::connectEncoder() {
  const auto& videoQueue = context_.videoQueue;
  const auto credit = std::make_shared<EncodeCredit>(picturesInFlight);
  const auto encode = [credit, encoder = encoder_](const PixelBufferRef& picture, Duration pts) {
    if (!credit->acquire()) return false;
    encoder->encode(picture, pts);
    return true;
  };
  feed_ = std::make_shared<PictureFeed>(
      videoQueue, encode,
      PictureFeed::repeatsFor(encoder_->width(), encoder_->height(), encoder_->bitrate(), encoder_->fps()));
  // The credit comes back by way of the video queue. When the network is what can't keep up, pictures are
  // thus dropped before they are encoded, and no frames pile up behind the socket.
  encoder_->onFrameFinished = postingTo(videoQueue, [credit] { credit->release(); });
  encoder_->onParameterSets =
      postingTo(videoQueue, [sender = sender_](const VideoFormat& format) { sender->announce(format); });
  const auto send = [feed = std::weak_ptr(feed_), sender = sender_](EncodedVideoFrame frame) {
    if (const auto alive = feed.lock(); alive && frame.keyframe) alive->noteKeyframe();
    sender->sendEncodedFrame(std::move(frame), Clock::now());
  };
  encoder_->onEncodedFrame = postingTo(videoQueue, send);
  encoder_->onDroppedFrame = [tally = context_.tally] { tally->droppedFrames.add(1); };
  encoder_->onError = context_.logger("编码器：");
}

void PicturePipeline::start(const Callbacks& callbacks) {
  const auto offer = [feed = feed_.get(), tally = context_.tally](PixelBufferRef picture, Duration pts) {
    (feed->offer(std::move(picture), pts) ? tally->capturedFrames : tally->droppedFrames).add(1);
  };
  const auto fail = [this, report = callbacks.onCaptureError](const std::string& reason) {
    if (!isStopped_) report(reason);
  };
  capture_->onVideoFrame = weakly(feed_.get(), offer);
  capture_->onAudioBuffer = callbacks.onSound;
  capture_->onError = postingTo(context_.controlQueue, weakly(this, fail));
  runInBackground("qel.host.capture",
                  [self = shared_from_this(), callbacks] { self->startCapture(callbacks); });
}

void PicturePipeline::startCapture(const Callbacks& callbacks) {
  try {
    capture_->start(displayID_, encoder_->width(), encoder_->height(), encoder_->fps(),
                    bool(callbacks.onSound));
  } catch (const std::exception& error) {
    return postingTo(context_.controlQueue, callbacks.onStartFailed)(std::string(error.what()));
  }
  context_.controlQueue.post([this, self = shared_from_this()] {
    // A stop that came during the start found nothing to stop.
    if (isStopped_) return capture_->stop();
    context_.log(fmt::format("画面采集中：{}×{} @ {}fps，{}，{} Mbps", encoder_->width(), encoder_->height(),
                             encoder_->fps(), codecLabel(), encoder_->bitrate() / 1'000'000));
  });
}

void PicturePipeline::stop() {
  isStopped_ = true;
  sender_->stop();
  capture_->stop();
  encoder_->invalidate();
  context_.videoQueue.wait([] {});
}

void PicturePipeline::restartFromKeyframe(void (VideoSender::*step)(Instant)) {
  // In one piece of work on the video queue, so that the keyframe can't get there before the sender expects
  // it. It is encoded while the sender is busy with the cached one.
  context_.videoQueue.post(weakly(this, [this, step] {
    encoder_->forceKeyframe();
    feed_->refresh();
    (*sender_.*step)(Clock::now());
  }));
}

void PicturePipeline::handlePing() {
  context_.videoQueue.post([sender = sender_] { sender->handlePing(Clock::now()); });
}

void PicturePipeline::describe(HostStats& stats) const {
  stats.width = encoder_->width();
  stats.height = encoder_->height();
  stats.codec = codecLabel();
}

std::string PicturePipeline::codecLabel() const {
  return VideoFormat{.codec = encoder_->codec()}.codecLabel();
}

}  // namespace qel
