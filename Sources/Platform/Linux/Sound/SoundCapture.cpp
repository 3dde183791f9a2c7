#include "Platform/SoundCapture.h"

#include <atomic>
#include <map>
#include <string_view>

#include "Platform/Identifier.h"
#include "Platform/Linux/Sound/PulseConnection.h"
#include "Platform/Linux/Sound/SoundMixer.h"

namespace qel {
namespace {

/// In any process: a controller that runs beside its host would otherwise hear itself without end.
bool isOurs(const pa_sink_input_info& input) {
  const char* application = pa_proplist_gets(input.proplist, PA_PROP_APPLICATION_ID);
  return application && std::string_view(application) == applicationIdentifier;
}

/// Equalisers, combined outputs and loop-backs only pass on what we hear at its origin, or must not hear at
/// all: our own playback, a microphone. PulseAudio's belong to a module alone; PipeWire's come in linked
/// pairs.
bool isRelay(const pa_sink_input_info& input) {
  return (input.client == PA_INVALID_INDEX && input.owner_module != PA_INVALID_INDEX) ||
         pa_proplist_contains(input.proplist, "node.link-group") == 1;
}

}  // namespace

/// Records each playing stream of another program apart, since a device's monitor would hold ours too.
class SoundCapture::Recorder {
 public:
  explicit Recorder(std::function<void(SoundBuffer)> onBuffer) : onBuffer_(std::move(onBuffer)) {}

  void start(const SerialQueue& queue) {
    connection_.emplace(
        queue, [this] { watchInputs(); }, [this] { closeAll(); });
  }

  /// The one operation that may be called off the queue.
  void silence() { isSilenced_ = true; }

 private:
  void watchInputs() {
    pa_context* context = connection_->context();
    pa_context_set_subscribe_callback(context, inputChanged, this);
    forget(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    forget(pa_context_get_sink_input_info_list(context, inputDescribed, this));
  }

  static void inputChanged(pa_context* context, pa_subscription_event_type_t event, std::uint32_t index,
                           void* self) {
    if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
      static_cast<Recorder*>(self)->close(index);
    } else {
      forget(pa_context_get_sink_input_info(context, index, inputDescribed, self));
    }
  }

  static void inputDescribed(pa_context*, const pa_sink_input_info* input, int, void* self) {
    if (!input || isOurs(*input) || isRelay(*input)) return;
    auto& recorder = *static_cast<Recorder*>(self);
    // A paused player may sit there for hours, and listening to it would keep its device awake.
    input->corked ? recorder.close(input->index) : recorder.open(input->index);
  }

  void open(std::uint32_t input) {
    if (streams_.contains(input)) return;
    // Should the input be gone by now, PipeWire would otherwise connect the default source in its place.
    auto stream = connection_->makeStream("System sound",
                                          {{"stream.capture.sink", "true"}, {"node.dont-fallback", "true"}});
    const pa_buffer_attr buffering{.maxlength = pulseBytes(500ms),
                                   .fragsize = pulseBytes(SoundMixer::blockDuration)};
    constexpr auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (!stream || pa_stream_set_monitor_stream(stream.get(), input) < 0 ||
        pa_stream_connect_record(stream.get(), nullptr, &buffering, flags) < 0) {
      return;
    }
    pa_stream_set_state_callback(stream.get(), streamChanged, this);
    pa_stream_set_read_callback(stream.get(), streamReadable, this);
    streams_.emplace(input, std::move(stream));
  }

  /// A stream dies when its input moves to another device; the input's change then opens a new one.
  static void streamChanged(pa_stream* stream, void* self) {
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) return;
    static_cast<Recorder*>(self)->close(pa_stream_get_monitor_stream(stream));
  }

  static void streamReadable(pa_stream* stream, std::size_t, void* self) {
    auto& recorder = *static_cast<Recorder*>(self);
    const void* data = nullptr;
    std::size_t size = 0;
    while (pa_stream_peek(stream, &data, &size) == 0 && size > 0) {
      // A size without data is a gap.
      if (data) {
        recorder.mixer_.add(pa_stream_get_monitor_stream(stream),
                            {static_cast<const float*>(data), size / sizeof(float)});
      }
      pa_stream_drop(stream);
      recorder.deliver();
    }
  }

  void close(std::uint32_t input) {
    streams_.erase(input);
    mixer_.remove(input);
    deliver();
  }

  void closeAll() {
    streams_.clear();
    mixer_ = {};
  }

  void deliver() {
    while (auto block = mixer_.nextBlock(Clock::now())) {
      if (!isSilenced_) onBuffer_(std::move(*block));
    }
  }

  const std::function<void(SoundBuffer)> onBuffer_;
  std::atomic<bool> isSilenced_ = false;
  SoundMixer mixer_;
  std::optional<PulseConnection> connection_;
  std::map<std::uint32_t, PulseStream> streams_;
};

SoundCapture::SoundCapture(SerialQueue queue, std::function<void(SoundBuffer)> onBuffer)
    : queue_(std::move(queue)), recorder_(std::make_shared<Recorder>(std::move(onBuffer))) {
  queue_.post([recorder = recorder_, queue = queue_] { recorder->start(queue); });
}

SoundCapture::~SoundCapture() {
  recorder_->silence();
  // libpulse's objects may only be touched, and so only be freed, on the queue.
  queue_.post([recorder = std::move(recorder_)]() mutable { recorder.reset(); });
}

}  // namespace qel
