#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Bytes.h"
#include "Platform/Queue.h"
#include "Platform/SoundOutput.h"
#include "RemoteCore/Wire/LockedCounter.h"

namespace qel {

/// Plays audio payloads after a short pre-roll, dropping rather than falling behind. Every operation returns
/// at once, on any thread. Dropping the player ends its sound.
class AudioPlayer : public std::enable_shared_from_this<AudioPlayer> {
 public:
  static std::shared_ptr<AudioPlayer> create();

  /// Gains the frames that go by on the device from the first payload on, sound and silence alike, muted or
  /// not, until the device is lost. Set before the first payload.
  std::shared_ptr<LockedCounter> frameCounter;

  bool isMuted() const { return isMuted_; }
  void setMuted(bool isMuted) { isMuted_ = isMuted; }
  float volume() const { return volume_; }
  /// Plays as if clamped to 0...1.
  void setVolume(float volume) { volume_ = volume; }

  void enqueue(Bytes payload, std::int64_t frames);
  void stop();

 private:
  AudioPlayer() = default;
  void schedule(ByteSpan payload, std::size_t frames);
  std::vector<float> render(std::size_t limit);
  void reset();
  SoundOutput& output();

  const SerialQueue queue_{"qel.audio.player"};
  std::atomic<bool> isMuted_ = false;
  std::atomic<float> volume_ = 0.8f;

  // Owned by the queue.
  std::optional<SoundOutput> output_;
  std::deque<float> samples_;
  int prerolled_ = 0;
};

}  // namespace qel
