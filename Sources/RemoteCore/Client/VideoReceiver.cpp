#include "RemoteCore/Client/VideoReceiver.h"

#include <fmt/format.h>

#include "RemoteCore/Transport/MessageConnection.h"

namespace qel {

VideoReceiver::VideoReceiver(ClientContext context)
    : context_(std::move(context)),
      socket_(std::make_shared<UDPChannel>(0, datagramBufferSize)),
      pictures_(std::make_shared<PictureSlot>(context_.reporter)) {}

void VideoReceiver::start(std::uint64_t token, std::shared_ptr<TCPConnection> control) {
  control_ = std::move(control);
  reassembler_.emplace(token);
  socket_->startReceiving(context_.videoQueue,
                          weakly(this, [this](ByteSpan datagram) { receive(datagram); }));
  trimTimer_ = context_.videoQueue.repeat(100ms, weakly(this, [this] {
                                            const auto now = Clock::now();
                                            reassembler_->trim(now);
                                            requestKeyframeIfDue(now);
                                          }));
}

void VideoReceiver::setFormat(const VideoFormat& format) {
  try {
    install(VideoDecoder::create(format));
  } catch (const VideoDecoderError& error) {
    context_.reporter->log(fmt::format("无法创建解码器：{}", error.what()));
    sendMessage(*control_, MessageType::requestIDR);
    return;
  }
  // Reported first, so that no picture of the new format overtakes the news of it.
  context_.reporter->log(fmt::format("视频格式：{}×{} {}", format.width, format.height, format.codecLabel()));
  context_.reporter->notify(&ClientServiceDelegate::didReceiveVideoFormat, format);
  sendMessage(*control_, MessageType::videoReady);
}

void VideoReceiver::wantKeyframe() {
  context_.videoQueue.post(weakly(this, [this] { reassembler_->wantKeyframe(); }));
}

void VideoReceiver::takeStats(ClientStats& stats) {
  stats.decodeFPS = static_cast<double>(decodedFrames_->readAndReset());
  context_.videoQueue.wait([&] {
    stats.receivedMbps = megabits(reassembler_->takeReceivedBytes());
    stats.droppedFrames = reassembler_->droppedFrames();
  });
}

void VideoReceiver::stopPictures() {
  pictures_->close();
}

void VideoReceiver::install(std::shared_ptr<VideoDecoder> decoder) {
  decoder->onDecodedFrame = [pictures = pictures_, counter = decodedFrames_](PixelBufferRef picture,
                                                                             std::int64_t ptsMicros) {
    counter->add(1);
    pictures->put(std::move(picture), ptsMicros);
  };
  decoder->onError = weakly(this, [this](const std::string& text) {
    context_.reporter->log("解码器：" + text);
    wantKeyframe();
  });
  context_.videoQueue.wait([&] {
    std::swap(decoder_, decoder);
    reassembler_->restart(Clock::now());
  });
  if (decoder) decoder->invalidate();
}

void VideoReceiver::receive(ByteSpan datagram) {
  const auto now = Clock::now();
  if (auto frame = reassembler_->receive(datagram, now)) {
    if (decoder_ && !decoder_->isFallingBehind()) {
      const auto& header = frame->header;
      decoder_->decode(std::move(frame->data), static_cast<std::int64_t>(header.ptsMicros), header.keyframe);
    } else {
      reassembler_->noteFrameSkipped();
    }
  }
  requestKeyframeIfDue(now);
}

void VideoReceiver::requestKeyframeIfDue(Instant now) {
  if (reassembler_->takeKeyframeRequest(now)) sendMessage(*control_, MessageType::requestIDR);
}

}  // namespace qel
