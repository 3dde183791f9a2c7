#pragma once

#include "Platform/Linux/Video/Libav.h"
#include "Platform/Linux/Video/PixelBufferPool.h"

namespace qel {

/// The picture of a decoded frame: the frame's own memory, or a copy fetched from the graphics card. Null for
/// a layout that we can't show.
PixelBufferRef pictureOf(libav::Frame frame, PixelBufferPool& pool);

}  // namespace qel
