#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "Platform/Clock.h"

namespace qel {

class EventLoop;
using Work = std::function<void()>;

/// A timer or a readiness watch on a queue. Dropping or overwriting it cancels it.
///
/// Cancelled on its own queue, the work never runs again. Cancelled from elsewhere, a run that has already
/// begun may still finish.
class QueueSource {
 public:
  QueueSource() = default;
  QueueSource(std::weak_ptr<EventLoop> loop, std::uint64_t id) : loop_(std::move(loop)), id_(id) {}
  QueueSource(QueueSource&&) noexcept = default;
  QueueSource& operator=(QueueSource&& other) noexcept;
  ~QueueSource() { cancel(); }

  void cancel();
  /// Lets the work run although this handle goes away.
  void detach() { loop_.reset(); }
  /// False once cancelled, and for delayed work once it has begun to run.
  bool isActive() const;

 private:
  std::weak_ptr<EventLoop> loop_;
  std::uint64_t id_ = 0;
};

/// A named thread that runs work one piece at a time, in the order posted. Usable from any thread.
///
/// Copies refer to the same queue. Dropping the last copy never blocks, so it may happen on the queue itself:
/// work already posted still runs, timers and watches do not, and then the thread ends. Work must therefore
/// hold what it touches, weakly (see `weakly`) or strongly.
class SerialQueue {
 public:
  explicit SerialQueue(const std::string& name);

  void post(Work work) const;

  /// Runs `work` on the queue and returns its result or throws its exception; runs it in place when the
  /// caller is already on the queue.
  template <class Function>
  auto wait(Function&& work) const {
    using Result = std::decay_t<std::invoke_result_t<Function&>>;
    if constexpr (std::is_void_v<Result>) {
      runAndWait([&] { work(); });
    } else {
      std::optional<Result> result;
      runAndWait([&] { result.emplace(work()); });
      return std::move(*result);
    }
  }

  /// Blocks until the work posted so far has run. False when `limit` passes first.
  bool waitUntilIdle(Duration limit) const;

  [[nodiscard]] QueueSource postAfter(Duration delay, Work work) const;
  /// First runs one interval from now. Missed beats are skipped, not made up for.
  [[nodiscard]] QueueSource repeat(Duration interval, Work work) const;
  /// Runs `work` for as long as the descriptor is ready, has failed or has hung up. Cancel before closing it.
  [[nodiscard]] QueueSource whenReadable(int fd, Work work) const;
  [[nodiscard]] QueueSource whenWritable(int fd, Work work) const;

  bool isCurrent() const;

 private:
  friend const SerialQueue& mainQueue();
  explicit SerialQueue(std::shared_ptr<EventLoop> loop) : loop_(std::move(loop)) {}
  void runAndWait(const Work& work) const;

  std::shared_ptr<EventLoop> loop_;
};

/// The queue of the main thread. It runs while the application's event loop does; never `wait` on it.
const SerialQueue& mainQueue();

/// Runs work that may block on a thread of its own.
inline void runInBackground(const std::string& name, Work work) {
  SerialQueue(name).post(std::move(work));
}

/// Wraps a callback so that it does nothing once `owner` is gone, and keeps `owner` alive while it runs. The
/// callback may thus capture `this`. The owner must already be held by a shared_ptr: not in a constructor.
template <class Owner, class Function>
auto weakly(Owner* owner, Function function) {
  return [weak = owner->weak_from_this(), function = std::move(function)](auto&&... arguments) mutable {
    if (const auto alive = weak.lock()) function(std::forward<decltype(arguments)>(arguments)...);
  };
}

/// Wraps a callback so that calling it, on any thread, queues the call with its own copy of the arguments.
template <class Function>
auto postingTo(const SerialQueue& queue, Function function) {
  return [queue, function = std::move(function)](auto... arguments) {
    queue.post(
        [function = function, ... held = std::move(arguments)]() mutable { function(std::move(held)...); });
  };
}

}  // namespace qel
