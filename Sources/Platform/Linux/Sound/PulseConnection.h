#pragma once

#include <pulse/pulseaudio.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "Platform/Queue.h"

namespace qel {

struct PulseStreamCloser {
  void operator()(pa_stream* stream) const;
};
/// Dropping it closes the stream and silences its callbacks.
using PulseStream = std::unique_ptr<pa_stream, PulseStreamCloser>;
using PulseProperties = std::initializer_list<std::pair<const char*, const char*>>;

/// How many bytes of `desktopSoundFormat` last this long.
std::uint32_t pulseBytes(std::chrono::microseconds duration);
/// Leaves a buffer attribute to the server.
inline constexpr std::uint32_t pulseDefault = UINT32_MAX;

/// For requests whose only result is their callback.
inline void forget(pa_operation* operation) {
  if (operation) pa_operation_unref(operation);
}

/// A connection to the sound server that comes back by itself. It is made, used and dropped on its queue.
class PulseConnection {
 public:
  /// `onLost` also follows every failed attempt; it drops the streams, and must not drop the connection.
  PulseConnection(SerialQueue queue, Work onReady, Work onLost);
  PulseConnection(const PulseConnection&) = delete;

  bool isWaitingToRetry() const { return isWaitingToRetry_; }
  /// Valid from `onReady` until `onLost`.
  pa_context* context() const { return context_.get(); }
  /// An unconnected stream in `desktopSoundFormat`, or none.
  PulseStream makeStream(const char* name, PulseProperties properties = {}) const;
  /// Gives this connection up, as if the server had gone.
  void retryLater();

 private:
  struct ContextCloser {
    void operator()(pa_context* context) const;
  };

  void connect();
  void stateChanged();

  SerialQueue queue_;
  pa_mainloop_api mainloop_;
  Work onReady_;
  Work onLost_;
  std::unique_ptr<pa_context, ContextCloser> context_;
  QueueSource nextAttempt_;
  bool isWaitingToRetry_ = false;
};

}  // namespace qel
