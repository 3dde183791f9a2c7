#pragma once

#include <span>

#include "Platform/Compression.h"

namespace qel {

struct EncoderCandidate {
  enum class Engine { nvenc, vaapi, software };

  /// As libavcodec knows it.
  const char* name;
  Compression compression;
  Engine engine;
  /// "key=value", separated by blanks.
  const char* options;
};

/// Best first.
std::span<const EncoderCandidate> encoderCandidates();

}  // namespace qel
