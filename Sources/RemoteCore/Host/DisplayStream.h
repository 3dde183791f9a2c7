#pragma once

#include "RemoteCore/Host/AudioSender.h"
#include "RemoteCore/Host/Controller.h"
#include "RemoteCore/Host/HostSockets.h"
#include "RemoteCore/Host/PicturePipeline.h"

namespace qel {

/// The picture and sound that one controller gets: replaces one pipeline with the next, and recovers from a
/// capture that ends by itself. Control queue only; call `stop` before dropping it.
class DisplayStream : public std::enable_shared_from_this<DisplayStream> {
 public:
  DisplayStream(const HostContext& context, const Controller& controller, const HostSockets& sockets,
                std::shared_ptr<TCPConnection> controlConnection);

  // Set before the first start.
  std::function<void(const std::string&)> onNotice;
  /// It is time for another try: the owner should share the display again.
  Work onRecoveryDue;

  /// The previous pipeline must have been stopped.
  void start(const DisplayInfo& display, const HostSettings& settings);
  void stop();

  void handleVideoReady();
  void handleKeyframeRequest();
  void handlePing();
  void describe(HostStats& stats) const;

 private:
  void handleCaptureError(std::uint32_t displayID, const std::string& reason);

  const HostContext context_;
  const VideoSender::Link videoLink_;
  const std::shared_ptr<AudioSender> audio_;
  std::shared_ptr<PicturePipeline> pipeline_;
  int captureRetryCount_ = 0;
  QueueSource recovery_;
};

}  // namespace qel
