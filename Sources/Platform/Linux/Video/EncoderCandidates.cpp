#include "Platform/Linux/Video/EncoderCandidates.h"

namespace qel {
namespace {

using enum Compression;
using enum EncoderCandidate::Engine;

// Every entry asks for the same: a frame out for each frame in, and keyframes that decode alone and come only
// when they are due. The software encoders also leave out the tricks that flatter film and blur text,
// and stop refining a still picture where the eye can no longer tell.
constexpr EncoderCandidate candidates[] = {
    {"hevc_nvenc", hevc, nvenc, "profile=main preset=p1 tune=ull rc=vbr zerolatency=1 delay=0 forced-idr=1"},
    {"hevc_vaapi", hevc, vaapi, "profile=main async_depth=1 idr_interval=0"},
    {"libx265", hevc, software,
     "profile=main preset=ultrafast tune=zerolatency forced-idr=1 "
     "x265-params=frame-threads=1:pools=4:open-gop=0:scenecut=0:qpmin=16:info=0:log-level=none"},
    {"h264_nvenc", h264, nvenc, "profile=high preset=p1 tune=ull rc=vbr zerolatency=1 delay=0 forced-idr=1"},
    {"h264_vaapi", h264, vaapi, "profile=high async_depth=1 idr_interval=0"},
    {"libx264", h264, software,
     "profile=high preset=superfast tune=zerolatency forced-idr=1 "
     "x264-params=scenecut=0:qpmin=16:psy=0:aq-mode=0:weightp=0:no-deblock=1"},
};

}  // namespace

std::span<const EncoderCandidate> encoderCandidates() {
  return candidates;
}

}  // namespace qel
