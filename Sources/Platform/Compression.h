#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "Platform/Bytes.h"
#include "Platform/PixelBuffer.h"

// The machine's video codecs. Both directions hold no frame back, are used from one thread at a time, and
// speak byte streams of NAL units behind start codes.
namespace qel {

enum class Compression { h264, hevc };

struct CodecFailure {
  enum class Stage { submission, output };

  /// What the codec library would answer to bytes that are no frame at all.
  static CodecFailure invalidData();

  Stage stage;
  /// The codec library's own number.
  int status;
};

struct CompressorSettings {
  Compression compression;
  PixelSize size;
  int fps;
  /// Bits per second on average; no single second carries more than a quarter above it.
  std::int64_t bitrate;
  /// In frames.
  int maxKeyframeInterval;
  bool allowsSoftware;
};

struct CompressedFrame {
  /// Valid until the next picture, and empty if this one was dropped. Keyframes carry their parameter sets.
  ByteSpan stream;
  bool keyframe = false;
};

class Compressor {
 public:
  /// The best encoder that works on this machine, or null.
  static std::unique_ptr<Compressor> create(const CompressorSettings& settings);
  virtual ~Compressor() = default;

  /// A picture of another size or format is converted first.
  virtual std::variant<CompressedFrame, CodecFailure> compress(PixelBufferRef picture,
                                                               bool forceKeyframe) = 0;
};

class Decompressor {
 public:
  /// Decodes in hardware where that works.
  static std::variant<std::unique_ptr<Decompressor>, CodecFailure> create(Compression compression,
                                                                          ByteSpan parameterSets);
  virtual ~Decompressor() = default;

  /// The picture is null for a frame that is sound but shows nothing.
  virtual std::variant<PixelBufferRef, CodecFailure> decompress(Bytes stream) = 0;

  /// Larger pictures fail to decode, but only after much has been allocated for them.
  static constexpr int maxSide = 4096;
  /// With this much spare capacity behind a stream, `decompress` need not copy it.
  static constexpr std::size_t padding = 64;
};

}  // namespace qel
