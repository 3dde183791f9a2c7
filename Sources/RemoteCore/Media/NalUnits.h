#pragma once

#include <optional>
#include <vector>

#include "Platform/Bytes.h"
#include "Platform/Compression.h"
#include "RemoteCore/Wire/VideoFormat.h"

// Codecs put a start code before each NAL unit; the wire puts a 4-byte length, and sends parameter sets
// apart.
namespace qel::nal {

enum class Kind { videoParameters, sequenceParameters, pictureParameters, other };

Compression compressionOf(VideoCodec codec);

/// `unit` must not be empty.
Kind kindOf(VideoCodec codec, ByteSpan unit);

std::vector<ByteSpan> splitAtStartCodes(ByteSpan stream);
/// Nothing if the lengths don't add up to the frame. Empty units are left out.
std::optional<std::vector<ByteSpan>> splitAtLengths(ByteSpan frame);

Bytes joinWithLengths(const std::vector<ByteSpan>& units);
/// Nothing if a unit hides a start code, and with it a further unit that nobody has examined.
std::optional<Bytes> joinWithStartCodes(const std::vector<ByteSpan>& units);

}  // namespace qel::nal
