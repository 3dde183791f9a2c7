#include "Platform/Linux/Video/Libav.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Compression.h"

namespace qel {

CodecFailure CodecFailure::invalidData() {
  return {Stage::submission, AVERROR_INVALIDDATA};
}

namespace libav {
namespace {

// A slice a thread. At 1440p eight take 12 ms from capture to picture where four take 14, for the same
// processor time and a little compression.
constexpr unsigned maxSliceThreads = 8;

/// Failures come back as status numbers, and a peer's bad frames must not flood the terminal.
void silenceLibrary() {
  static std::once_flag once;
  std::call_once(once, av_log_set_level, AV_LOG_QUIET);
}

AVBufferRef* openDevice(AVHWDeviceType type) {
  silenceLibrary();
  AVDictionary* options = nullptr;
  // Otherwise VA-API would go on to try the X server, behind the back of our error handling.
  if (type == AV_HWDEVICE_TYPE_VAAPI) av_dict_set(&options, "connection_type", "drm", 0);
  AVBufferRef* device = nullptr;
  av_hwdevice_ctx_create(&device, type, nullptr, options, 0);
  av_dict_free(&options);
  return device;
}

template <class Object>
Object* allocated(Object* object) {
  if (!object) throw std::bad_alloc();
  return object;
}

}  // namespace

Frame makeFrame() {
  return Frame(allocated(av_frame_alloc()));
}

Packet makePacket() {
  return Packet(allocated(av_packet_alloc()));
}

Context makeContext(const AVCodec& codec) {
  silenceLibrary();
  Context context(allocated(avcodec_alloc_context3(&codec)));
  context->thread_type = FF_THREAD_SLICE;
  context->thread_count = std::clamp(std::thread::hardware_concurrency(), 1u, maxSliceThreads);
  return context;
}

Buffer hardwareDevice(AVHWDeviceType type) {
  // Never closed: opening a device is slow, and codec threads may still use it while the process exits.
  static std::mutex lock;
  static auto& devices = *new std::map<AVHWDeviceType, AVBufferRef*>;
  const std::lock_guard guard(lock);
  const auto [entry, isNew] = devices.try_emplace(type);
  if (isNew) entry->second = openDevice(type);
  return Buffer(entry->second ? av_buffer_ref(entry->second) : nullptr);
}

AVBufferRef* lend(const std::uint8_t* data, std::size_t size, std::shared_ptr<const void> owner) {
  using Owner = std::shared_ptr<const void>;
  auto held = std::make_unique<Owner>(std::move(owner));
  const auto letGo = [](void* opaque, std::uint8_t*) { delete static_cast<Owner*>(opaque); };
  AVBufferRef* buffer = allocated(
      av_buffer_create(const_cast<std::uint8_t*>(data), size, letGo, held.get(), AV_BUFFER_FLAG_READONLY));
  held.release();
  return buffer;
}

}  // namespace libav
}  // namespace qel
