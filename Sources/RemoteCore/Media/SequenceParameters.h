#pragma once

#include "Platform/Bytes.h"
#include "RemoteCore/Wire/VideoFormat.h"

namespace qel {

/// Whether a sequence parameter set describes pictures that a host could have made: 4:2:0, 8 bits, and at
/// most 4096 pixels a side. A decoder allocates whatever the set asks for, so a peer's set is checked first.
bool describesSanePictures(VideoCodec codec, ByteSpan sequenceParameterSet);

}  // namespace qel
