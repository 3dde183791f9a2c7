#pragma once

#include "RemoteCore/Host/HostContext.h"
#include "RemoteCore/Media/AudioCaptureEncoder.h"

namespace qel {

/// Sends one controller's sound. It outlives the picture pipelines, so that the numbers of the payloads keep
/// rising when one replaces another. Its operations are for the control queue.
class AudioSender : public std::enable_shared_from_this<AudioSender> {
 public:
  AudioSender(HostContext context, std::uint64_t token, std::function<bool(ByteSpan)> sendDatagram)
      : context_(std::move(context)), token_(token), sendDatagram_(std::move(sendDatagram)) {}

  /// Returns where captured sound goes from now on. It is discarded until `handleVideoReady`.
  std::function<void(SoundBuffer)> start();
  void handleVideoReady();
  /// Nothing is sent once this has returned.
  void stop();

 private:
  void sendAudioPayload(ByteSpan payload, std::int64_t frames, std::uint32_t sequence);

  const HostContext context_;
  const std::uint64_t token_;
  const std::function<bool(ByteSpan)> sendDatagram_;
  std::shared_ptr<AudioCaptureEncoder> encoder_;

  // The audio queue owns these.
  int generation_ = 0;
  bool isReady_ = false;
  std::uint32_t nextSequence_ = 0;
};

}  // namespace qel
