#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/hwcontext.h>
}

#include <memory>

namespace qel::libav {

template <auto release>
struct Releaser {
  template <class Object>
  void operator()(Object* object) const {
    release(&object);
  }
};

using Buffer = std::unique_ptr<AVBufferRef, Releaser<av_buffer_unref>>;
using Context = std::unique_ptr<AVCodecContext, Releaser<avcodec_free_context>>;
using Frame = std::unique_ptr<AVFrame, Releaser<av_frame_free>>;
using Packet = std::unique_ptr<AVPacket, Releaser<av_packet_free>>;

Frame makeFrame();
Packet makePacket();

/// A context, still to be opened, that shares each frame among a few threads and so delays none.
Context makeContext(const AVCodec& codec);

/// A new reference to the process's device of this kind; null if the machine has none.
Buffer hardwareDevice(AVHWDeviceType type);

/// Lends memory to the library without copying it. `owner` lives for as long as the library needs it.
AVBufferRef* lend(const std::uint8_t* data, std::size_t size, std::shared_ptr<const void> owner);

}  // namespace qel::libav
