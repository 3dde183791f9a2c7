#include "Platform/Linux/Sound/PulseConnection.h"

#include "Platform/Identifier.h"
#include "Platform/Linux/Sound/PulseMainloop.h"
#include "Platform/SoundBuffer.h"

namespace qel {
namespace {

constexpr Duration retryInterval = 1s;
constexpr pa_sample_spec sampleSpec{.format = PA_SAMPLE_FLOAT32NE,
                                    .rate = desktopSoundFormat.sampleRate,
                                    .channels = desktopSoundFormat.channels};

auto makeProplist(PulseProperties properties) {
  std::unique_ptr<pa_proplist, decltype(&pa_proplist_free)> list(pa_proplist_new(), pa_proplist_free);
  for (const auto& [key, value] : properties) pa_proplist_sets(list.get(), key, value);
  return list;
}

void disconnectOnceReady(pa_stream* stream, void*) {
  if (pa_stream_get_state(stream) == PA_STREAM_READY) pa_stream_disconnect(stream);
}

}  // namespace

void PulseStreamCloser::operator()(pa_stream* stream) const {
  pa_stream_set_read_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  pa_stream_set_moved_callback(stream, nullptr, nullptr);
  // A stream that the server is still creating can't be closed yet; the context keeps it until then.
  pa_stream_set_state_callback(stream, disconnectOnceReady, nullptr);
  disconnectOnceReady(stream, nullptr);
  pa_stream_unref(stream);
}

std::uint32_t pulseBytes(std::chrono::microseconds duration) {
  return pa_usec_to_bytes(duration.count(), &sampleSpec);
}

void PulseConnection::ContextCloser::operator()(pa_context* context) const {
  pa_context_set_state_callback(context, nullptr, nullptr);
  pa_context_disconnect(context);
  pa_context_unref(context);
}

PulseConnection::PulseConnection(SerialQueue queue, Work onReady, Work onLost)
    : queue_(std::move(queue)),
      mainloop_(pulseMainloop(queue_)),
      onReady_(std::move(onReady)),
      onLost_(std::move(onLost)),
      nextAttempt_(queue_.postAfter(Duration::zero(), [this] { connect(); })) {}

PulseStream PulseConnection::makeStream(const char* name, PulseProperties properties) const {
  return PulseStream(
      pa_stream_new_with_proplist(context(), name, &sampleSpec, nullptr, makeProplist(properties).get()));
}

void PulseConnection::retryLater() {
  onLost_();
  context_.reset();
  isWaitingToRetry_ = true;
  nextAttempt_ = queue_.postAfter(retryInterval, [this] { connect(); });
}

void PulseConnection::connect() {
  isWaitingToRetry_ = false;
  context_.reset(pa_context_new_with_proplist(
      &mainloop_, "QEL Remote", makeProplist({{PA_PROP_APPLICATION_ID, applicationIdentifier}}).get()));
  if (!context_ || pa_context_connect(context(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return retryLater();
  }
  pa_context_set_state_callback(
      context(), [](pa_context*, void* self) { static_cast<PulseConnection*>(self)->stateChanged(); }, this);
}

void PulseConnection::stateChanged() {
  const auto state = pa_context_get_state(context());
  if (state == PA_CONTEXT_READY) onReady_();
  if (!PA_CONTEXT_IS_GOOD(state)) retryLater();
}

}  // namespace qel
