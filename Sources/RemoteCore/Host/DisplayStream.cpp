#include "RemoteCore/Host/DisplayStream.h"

#include "RemoteCore/Transport/MessageConnection.h"

namespace qel {
namespace {

constexpr int allowedRecoveries = 3;

auto datagramsTo(const Controller::Stream& stream, std::shared_ptr<UDPChannel> socket) {
  return [stream, socket = std::move(socket)](ByteSpan datagram) {
    return socket->send(datagram, stream.destination);
  };
}

auto formatsTo(std::shared_ptr<TCPConnection> connection) {
  return [connection = std::move(connection)](const VideoFormat& format) {
    sendMessage(*connection, MessageType::videoFormat, format.encodePayload());
  };
}

bool wasUnplugged(std::uint32_t displayID) {
  const auto displays = DisplayInfo::queryAll();
  return !displays.empty() && !DisplayInfo::find(displays, displayID);
}

}  // namespace

DisplayStream::DisplayStream(const HostContext& context, const Controller& controller,
                             const HostSockets& sockets, std::shared_ptr<TCPConnection> controlConnection)
    : context_(context),
      videoLink_{.token = controller.video.token,
                 .sendDatagram = datagramsTo(controller.video, sockets.video),
                 .sendFormat = formatsTo(std::move(controlConnection))},
      audio_(std::make_shared<AudioSender>(context, controller.audio.token,
                                           datagramsTo(controller.audio, sockets.audio))) {}

void DisplayStream::start(const DisplayInfo& display, const HostSettings& settings) {
  pipeline_ = PicturePipeline::create(context_, display, settings, videoLink_);
  if (!pipeline_) return context_.log("无法创建视频编码器");
  pipeline_->start({
      .onSound = settings.audioEnabled ? audio_->start() : nullptr,
      .onStartFailed =
          weakly(this, [this](const std::string& reason) { onNotice("屏幕采集失败：" + reason); }),
      .onCaptureError =
          weakly(this, [this, id = display.id](const auto& reason) { handleCaptureError(id, reason); }),
  });
}

void DisplayStream::stop() {
  recovery_.cancel();
  audio_->stop();
  if (pipeline_) std::exchange(pipeline_, nullptr)->stop();
}

void DisplayStream::handleVideoReady() {
  if (pipeline_) pipeline_->handleVideoReady();
  audio_->handleVideoReady();
}

void DisplayStream::handleKeyframeRequest() {
  if (pipeline_) pipeline_->handleKeyframeRequest();
}

void DisplayStream::handlePing() {
  if (pipeline_) pipeline_->handlePing();
}

void DisplayStream::describe(HostStats& stats) const {
  if (pipeline_) pipeline_->describe(stats);
}

void DisplayStream::handleCaptureError(std::uint32_t displayID, const std::string& reason) {
  context_.log("屏幕采集错误：" + reason);
  // Unplugging ends the capture too, but is no fault: the service is about to switch displays and say so.
  if (!wasUnplugged(displayID)) {
    if (++captureRetryCount_ > allowedRecoveries) {
      return onNotice("屏幕采集失败：" + reason + "；请检查屏幕录制权限与共享显示器");
    }
    onNotice("屏幕采集异常，正在恢复画面…");
  }
  recovery_ = context_.controlQueue.postAfter(context_.timeouts.captureRecovery, onRecoveryDue);
}

}  // namespace qel
