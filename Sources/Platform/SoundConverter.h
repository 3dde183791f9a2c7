#pragma once

#include <memory>
#include <span>
#include <vector>

#include "Platform/SoundBuffer.h"

namespace qel {

struct StereoPlanes {
  std::vector<float> left;
  std::vector<float> right;
};

/// Turns a stream of sound of one format into stereo at another rate, favouring speed over quality.
class SoundConverter {
 public:
  /// Nothing if the format makes no sense.
  static std::unique_ptr<SoundConverter> create(SoundFormat source, int targetRate);
  virtual ~SoundConverter() = default;

  /// Takes interleaved samples. When it resamples, it keeps a few frames back for the next call. Throws
  /// std::runtime_error.
  virtual StereoPlanes convert(std::span<const float> samples) = 0;
};

}  // namespace qel
