#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>

#include "Platform/Clock.h"
#include "Platform/SoundBuffer.h"

namespace qel {

/// Sums sources that each arrive in pieces of their own into blocks of 10 ms, and leaves out lasting silence.
class SoundMixer {
 public:
  using SourceID = std::uint32_t;

  static constexpr std::chrono::milliseconds blockDuration{10};
  static constexpr std::size_t blockSamples =
      desktopSoundFormat.sampleRate * blockDuration / 1s * desktopSoundFormat.channels;
  /// How long the others wait for a source that has stopped delivering.
  static constexpr Duration patience = 60ms;
  /// Pauses shorter than this many blocks are part of the sound.
  static constexpr int silentBlocksKept = 25;

  void add(SourceID id, std::span<const float> samples);
  /// What the source has already delivered is still mixed.
  void remove(SourceID id);
  /// Call until it gives nothing, after every change.
  std::optional<SoundBuffer> nextBlock(Instant now);

 private:
  struct Source {
    std::deque<float> samples;
    bool isAwaited = false;
  };

  bool isBlockDue(Instant now);
  std::vector<float> mix();

  std::map<SourceID, Source> sources_;
  std::optional<Instant> waitingSince_;
  int silentBlocksLeft_ = 0;
};

}  // namespace qel
