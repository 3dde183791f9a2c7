#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "Platform/Descriptor.h"
#include "Platform/Queue.h"

namespace qel {

/// What lies beneath a SerialQueue: posted work, timers and watched descriptors behind one epoll descriptor,
/// so that either a thread of its own or a foreign event loop can drive it.
class EventLoop : public std::enable_shared_from_this<EventLoop> {
 public:
  static const std::shared_ptr<EventLoop>& main();

  EventLoop();

  void post(Work work);
  QueueSource addTimer(Duration delay, std::optional<Duration> interval, Work work);
  QueueSource addWatch(int fd, std::uint32_t events, Work work);
  void cancel(std::uint64_t id);
  bool isActive(std::uint64_t id);

  void adoptCurrentThread() { thread_ = std::this_thread::get_id(); }
  bool isCurrent() const { return thread_ == std::this_thread::get_id(); }

  /// Readable whenever `runReady` has something to do.
  int descriptor() const { return epoll_.get(); }
  /// May be entered again from the work it runs, as a modal dialog does.
  void runReady(int timeoutMilliseconds);
  void runUntilFinished();
  /// Ends `runUntilFinished` once the work posted so far has run.
  void finish();

 private:
  struct Timer {
    Instant due;
    std::optional<Duration> interval;
    std::shared_ptr<Work> work;
  };
  struct Watch {
    int fd;
    std::uint32_t events;
    std::shared_ptr<Work> work;
  };

  void runPosted();
  void runTimers();
  void runWatches(int fd, std::uint32_t events);
  Work takePosted();
  std::shared_ptr<Work> takeDueTimer(Instant now);
  std::shared_ptr<Work> nextWatch(int fd, std::uint32_t events, std::uint64_t& lastID);
  void armAlarm();
  void updateInterest(int fd);

  const Descriptor epoll_;
  /// Readable exactly while `posted_` is not empty.
  const Descriptor wake_;
  const Descriptor alarm_;
  std::atomic<std::thread::id> thread_;
  std::atomic<bool> finishing_ = false;

  // Work is neither run nor destroyed under this lock: what it holds may call back in from its destructor.
  std::mutex lock_;
  std::deque<Work> posted_;
  std::map<std::uint64_t, Timer> timers_;
  std::map<std::uint64_t, Watch> watches_;
  std::uint64_t lastID_ = 0;
};

}  // namespace qel
