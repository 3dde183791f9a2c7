#pragma once

#include "RemoteCore/Host/HostContext.h"
#include "RemoteCore/Host/HostSettings.h"
#include "RemoteCore/Host/PictureFeed.h"
#include "RemoteCore/Host/VideoSender.h"
#include "RemoteCore/Media/CaptureEngine.h"

namespace qel {

/// Capture, encoder and sender for one display with one set of settings. Any change builds a new pipeline.
/// Control queue only; call `stop` before dropping it.
class PicturePipeline : public std::enable_shared_from_this<PicturePipeline> {
 public:
  struct Callbacks {
    /// On the capture's sound queue. Without it no sound is captured.
    std::function<void(SoundBuffer)> onSound;
    // On the control queue, with the reason.
    std::function<void(const std::string&)> onStartFailed;
    std::function<void(const std::string&)> onCaptureError;
  };

  /// The first encoder of a process has to find out what the hardware can do. This gets that done before a
  /// controller waits for it.
  static void warmUp(const HostSettings& settings);

  /// Null when no encoder can be made.
  static std::shared_ptr<PicturePipeline> create(const HostContext& context, const DisplayInfo& display,
                                                 const HostSettings& settings, VideoSender::Link link);

  /// Returns while the capture is still starting.
  void start(const Callbacks& callbacks);
  /// Nothing is sent once this has returned.
  void stop();

  void handleVideoReady() { restartFromKeyframe(&VideoSender::handleVideoReady); }
  void handleKeyframeRequest() { restartFromKeyframe(&VideoSender::handleKeyframeRequest); }
  void handlePing();

  /// Fills in the picture's size and codec.
  void describe(HostStats& stats) const;

 private:
  PicturePipeline(const HostContext& context, std::uint32_t displayID, std::shared_ptr<VideoEncoder> encoder,
                  VideoSender::Link link);

  void connectEncoder();
  void startCapture(const Callbacks& callbacks);
  void restartFromKeyframe(void (VideoSender::*step)(Instant));
  std::string codecLabel() const;

  const HostContext context_;
  const std::uint32_t displayID_;
  const std::shared_ptr<CaptureEngine> capture_ = std::make_shared<CaptureEngine>();
  const std::shared_ptr<VideoEncoder> encoder_;
  const std::shared_ptr<VideoSender> sender_;
  std::shared_ptr<PictureFeed> feed_;
  bool isStopped_ = false;
};

}  // namespace qel
