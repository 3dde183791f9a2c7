/*
 * Walks through a sequence parameter set up to the fields that decide whether its pictures are
 * acceptable. Fields of no interest must still be passed over at their exact length, because each
 * later position depends on them. A failed read sticks in the reader, so the walk goes on with
 * zeros and the failure is looked at once, at the end.
 */
#include "RemoteCore/Media/SequenceParameters.h"

#include <algorithm>

#include "Platform/Compression.h"

namespace qel {
namespace {

constexpr std::uint64_t maxSide = Decompressor::maxSide;
constexpr std::uint64_t chroma420 = 1;

/// Reads the bits of a NAL unit. Past the end, or on nonsense, it gives zeros and remembers the failure.
class BitReader {
 public:
  explicit BitReader(ByteSpan unit) {
    // A 3 after two zeros is no data; it only keeps a start code from appearing.
    int zeros = 0;
    for (const std::uint8_t byte : unit) {
      // 0 0 3 1 becomes 0 0 1. The dropped 3 also sets the count of zeros back.
      if (zeros < 2 || byte != 3) bytes_.push_back(byte);
      zeros = byte == 0 ? zeros + 1 : 0;
    }
  }

  bool failed() const { return failed_; }

  bool flag() {
    failed_ |= position_ >= 8 * bytes_.size();
    if (failed_) return false;
    const std::size_t position = position_++;
    return bytes_[position / 8] >> (7 - position % 8) & 1;
  }

  std::uint64_t bits(int count) {
    std::uint64_t value = 0;
    while (count-- > 0) value = value << 1 | flag();
    return value;
  }

  // Doesn't test for the end; a position beyond it makes the next `flag` fail.
  void skip(std::size_t count) { position_ += count; }

  /// An unsigned Exp-Golomb number.
  std::uint64_t number() {
    // Counts the zeros before the first 1, then reads as many bits: 00101 has two zeros and then
    // 01, giving 3 + 1 = 4. More than 31 zeros count as a failure.
    int zeros = 0;
    while (!flag() && !failed_) failed_ = ++zeros > 31;
    return failed_ ? 0 : (std::uint64_t{1} << zeros) - 1 + bits(zeros);
  }

  std::int64_t signedNumber() {
    const auto code = static_cast<std::int64_t>(number());
    // Codes 1, 2, 3 and 4 mean 1, -1, 2 and -2.
    return code % 2 ? (code + 1) / 2 : -code / 2;
  }

  // Stops at the first failure, so a huge count costs no more than the bits that are there.
  void skipNumbers(std::uint64_t count) {
    while (count-- > 0 && !failed_) number();
  }

 private:
  Bytes bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

bool readsEightBitDepths(BitReader& reader) {
  // Both depths, luma and chroma, are stored less 8.
  return reader.number() == 0 && reader.number() == 0;
}

void skipScalingLists(BitReader& reader) {
  for (const int entries : {16, 16, 16, 16, 16, 16, 64, 64}) {
    if (!reader.flag()) continue;
    // Entries are stored as differences, starting from 8. A scale of 0 ends the list early, as
    // when the first difference is -8.
    std::int64_t scale = 8;
    for (int entry = 0; entry < entries && scale != 0; ++entry)
      scale = (scale + reader.signedNumber()) & 0xff;
  }
}

void skipPictureOrder(BitReader& reader) {
  // Type 0 has one number. Type 1 has a flag, two numbers, a count and that many numbers more.
  // Type 2 has nothing.
  const std::uint64_t type = reader.number();
  if (type == 0) reader.skipNumbers(1);
  if (type != 1) return;
  reader.skip(1);
  reader.skipNumbers(2);
  reader.skipNumbers(reader.number());
}

// H.264, section 7.3.2.1.1.
bool isSaneH264(BitReader& reader) {
  constexpr std::uint64_t baseline = 66, main = 77, high = 100;
  reader.skip(8);  // unit header
  const std::uint64_t profile = reader.bits(8);
  if (profile != baseline && profile != main && profile != high) return false;
  reader.skip(16);        // constraints, level
  reader.skipNumbers(1);  // identifier
  // Baseline and Main lack these fields, as they are 4:2:0 with 8 bits by definition.
  if (profile == high) {
    if (reader.number() != chroma420 || !readsEightBitDepths(reader)) return false;
    reader.skip(1);  // transform bypass
    if (reader.flag()) skipScalingLists(reader);
  }
  reader.skipNumbers(1);  // range of frame numbers
  skipPictureOrder(reader);
  reader.skipNumbers(1);  // reference frames
  reader.skip(1);         // gaps allowed
  // Stored as macroblocks of 16 pixels, less 1: 119 gives 1920.
  const std::uint64_t width = 16 * (reader.number() + 1);
  const std::uint64_t height = 16 * (reader.number() + 1);
  const bool isProgressive = reader.flag();
  // An interlaced set would count its height in pairs of macroblock rows, so the height above
  // holds for progressive ones.
  return isProgressive && std::max(width, height) <= maxSide;
}

// H.265, section 7.3.3.
void skipProfileTierLevel(BitReader& reader, int subLayers) {
  constexpr int profileBits = 88, levelBits = 8;
  reader.skip(profileBits + levelBits);
  if (subLayers == 0) return;
  // The flags of all sub-layers come before their data, so the lengths are summed first and
  // skipped together.
  std::size_t subLayerBits = 0;
  for (int layer = 0; layer < subLayers; ++layer) {
    if (reader.flag()) subLayerBits += profileBits;
    if (reader.flag()) subLayerBits += levelBits;
  }
  // Flags are padded to eight sub-layers: with 2 in use, 12 more bits follow.
  reader.skip(2 * (8 - subLayers) + subLayerBits);
}

// H.265, section 7.3.2.2.
bool isSaneHEVC(BitReader& reader) {
  reader.skip(16 + 4);  // unit header, video parameter set
  const auto subLayers = static_cast<int>(reader.bits(3));
  reader.skip(1);  // nesting
  skipProfileTierLevel(reader, subLayers);
  reader.skipNumbers(1);  // identifier
  if (reader.number() != chroma420) return false;
  const std::uint64_t width = reader.number();
  const std::uint64_t height = reader.number();
  if (reader.flag()) reader.skipNumbers(4);  // cropping
  return std::max(width, height) <= maxSide && readsEightBitDepths(reader);
}

}  // namespace

bool describesSanePictures(VideoCodec codec, ByteSpan sequenceParameterSet) {
  BitReader reader(sequenceParameterSet);
  const bool isSane = codec == VideoCodec::hevc ? isSaneHEVC(reader) : isSaneH264(reader);
  // Zeros from a truncated set could pass as sane values, so the failure has its say too.
  return isSane && !reader.failed();
}

}  // namespace qel
