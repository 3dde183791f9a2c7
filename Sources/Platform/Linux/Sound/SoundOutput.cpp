#include "Platform/SoundOutput.h"

#include <utility>

#include "Platform/Linux/Sound/PulseConnection.h"

namespace qel {
namespace {

constexpr Duration idleLimit = 3s;
constexpr Duration renderedInterval = 100ms;
/// A server that takes longer than this to answer is taken to have stopped playing meanwhile.
constexpr Duration answerLimit = 250ms;

}  // namespace

class SoundOutput::Playback {
 public:
  Playback(SerialQueue queue, Callbacks callbacks)
      : queue_(std::move(queue)), callbacks_(std::move(callbacks)) {}
  Playback(const Playback&) = delete;
  ~Playback() { forgetTimingRequest(); }

  void play() {
    lastPlayed_ = Clock::now();
    if (!connection_) {
      connection_.emplace(
          queue_, [this] { openStream(); }, [this] { closeStream(); });
      idleTimer_ = queue_.repeat(1s, [this] { letGoIfIdle(); });
    }
    connection_->isWaitingToRetry() ? callbacks_.onInterrupted() : feed();
  }

 private:
  void openStream() {
    // After running dry the server gathers `prebuf` again, so that a late packet costs one gap and not many.
    const pa_buffer_attr buffering{.maxlength = pulseDefault,
                                   .tlength = pulseBytes(60ms),
                                   .prebuf = pulseBytes(30ms),
                                   .minreq = pulseBytes(10ms)};
    stream_ = connection_->makeStream("Remote sound");
    if (!stream_ || pa_stream_connect_playback(stream_.get(), nullptr, &buffering, PA_STREAM_ADJUST_LATENCY,
                                               nullptr, nullptr) < 0) {
      return connection_->retryLater();
    }
    pa_stream_set_state_callback(
        stream_.get(), [](pa_stream*, void* self) { static_cast<Playback*>(self)->streamChanged(); }, this);
    pa_stream_set_write_callback(
        stream_.get(), [](pa_stream*, std::size_t, void* self) { static_cast<Playback*>(self)->feed(); },
        this);
    pa_stream_set_moved_callback(
        stream_.get(),
        [](pa_stream*, void* self) { static_cast<Playback*>(self)->callbacks_.onInterrupted(); }, this);
  }

  void streamChanged() {
    const auto state = pa_stream_get_state(stream_.get());
    if (!PA_STREAM_IS_GOOD(state)) return connection_->retryLater();
    if (state == PA_STREAM_READY && !renderedTimer_.isActive()) {
      countedUntil_ = Clock::now();
      renderedTimer_ = queue_.repeat(renderedInterval, [this] { askForRendered(); });
    }
  }

  /// Only a lost or refused device stops the count. Letting go in silence saves the server its work, but to
  /// whoever plays through us the output runs on as it would have, silent.
  void closeStream(bool keepsCounting = false) {
    forgetTimingRequest();
    if (!keepsCounting) renderedTimer_.cancel();
    stream_.reset();
    callbacks_.onInterrupted();
  }

  // Where we had nothing to give, the server plays silence, so frames go by all the same: as long as it keeps
  // answering promptly. Once let go in silence there is no one to ask, and the clock goes on alone.
  void askForRendered() {
    if (!stream_ || pa_stream_get_state(stream_.get()) != PA_STREAM_READY) return countRendered();
    if (timingRequest_) return;
    askedAt_ = Clock::now();
    timingRequest_ = pa_stream_update_timing_info(
        stream_.get(),
        [](pa_stream*, int success, void* self) { static_cast<Playback*>(self)->answered(success != 0); },
        this);
  }

  /// Its answer, if it still comes, calls nothing.
  void forgetTimingRequest() {
    if (!timingRequest_) return;
    pa_operation_cancel(timingRequest_);
    pa_operation_unref(std::exchange(timingRequest_, nullptr));
  }

  void answered(bool success) {
    pa_operation_unref(std::exchange(timingRequest_, nullptr));
    if (success && Clock::now() - askedAt_ <= answerLimit) {
      countRendered();
    } else {
      countedUntil_ = Clock::now();
    }
  }

  void countRendered() {
    using std::chrono::nanoseconds;
    constexpr std::int64_t rate = desktopSoundFormat.sampleRate;
    const auto elapsed = std::chrono::duration_cast<nanoseconds>(Clock::now() - countedUntil_).count();
    const std::int64_t frames = elapsed * rate / nanoseconds(1s).count();
    if (frames <= 0) return;
    // Only whole frames are counted; the rest of a frame waits for the next time.
    countedUntil_ += nanoseconds(frames * nanoseconds(1s).count() / rate);
    callbacks_.onRendered(static_cast<std::size_t>(frames));
  }

  void feed() {
    if (!stream_ || pa_stream_get_state(stream_.get()) != PA_STREAM_READY) return;
    const std::size_t frames =
        pa_stream_writable_size(stream_.get()) / (desktopSoundFormat.channels * sizeof(float));
    const auto samples = callbacks_.render(frames * desktopSoundFormat.channels);
    if (samples.empty()) return;
    pa_stream_write(stream_.get(), samples.data(), samples.size() * sizeof(float), nullptr, 0,
                    PA_SEEK_RELATIVE);
  }

  void letGoIfIdle() {
    if (Clock::now() - lastPlayed_ < idleLimit) return;
    idleTimer_.cancel();
    closeStream(true);
    connection_.reset();
  }

  const SerialQueue queue_;
  const Callbacks callbacks_;
  std::optional<PulseConnection> connection_;
  PulseStream stream_;
  Instant lastPlayed_;
  QueueSource idleTimer_;
  Instant countedUntil_;
  QueueSource renderedTimer_;
  pa_operation* timingRequest_ = nullptr;
  Instant askedAt_;
};

SoundOutput::SoundOutput(SerialQueue queue, Callbacks callbacks)
    : queue_(queue), playback_(std::make_shared<Playback>(queue, std::move(callbacks))) {}

SoundOutput::~SoundOutput() {
  // Freed on the queue, and never from inside one of its own callbacks.
  queue_.post([playback = std::move(playback_)]() mutable { playback.reset(); });
}

void SoundOutput::play() {
  playback_->play();
}

}  // namespace qel
