#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Bytes.h"
#include "Platform/Queue.h"
#include "Platform/SoundConverter.h"

namespace qel {

/// Turns captured sound into numbered audio payloads. The callbacks are set before the first buffer and run
/// on the encoder's own queue.
class AudioCaptureEncoder : public std::enable_shared_from_this<AudioCaptureEncoder> {
 public:
  /// The first payload carries `startingSequence` + 1.
  static std::shared_ptr<AudioCaptureEncoder> create(int sampleRate, std::uint32_t startingSequence);

  std::function<void(Bytes payload, std::int64_t frames, std::uint32_t sequence)> onPayload;
  std::function<void(const std::string&)> onError;

  /// Returns at once, on any thread.
  void consume(SoundBuffer buffer);

 private:
  AudioCaptureEncoder(int sampleRate, std::uint32_t startingSequence);
  void encode(const SoundBuffer& buffer);

  const SerialQueue queue_{"qel.audio.encoder"};
  const int sampleRate_;
  SoundFormat sourceFormat_;
  std::unique_ptr<SoundConverter> converter_;
  std::uint32_t sequence_;
};

}  // namespace qel
