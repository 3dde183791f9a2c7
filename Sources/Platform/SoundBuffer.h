#pragma once

#include <vector>

namespace qel {

struct SoundFormat {
  int sampleRate = 0;
  int channels = 0;

  bool operator==(const SoundFormat&) const = default;
};

/// What the desktop's sound is captured and played in.
inline constexpr SoundFormat desktopSoundFormat{.sampleRate = 48000, .channels = 2};

struct SoundBuffer {
  SoundFormat format;
  /// Interleaved: one sample of each channel, left first, makes a frame.
  std::vector<float> samples;
};

}  // namespace qel
