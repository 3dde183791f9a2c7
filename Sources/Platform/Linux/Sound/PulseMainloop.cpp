#include "Platform/Linux/Sound/PulseMainloop.h"

#include <fcntl.h>
#include <poll.h>
#include <pulse/timeval.h>

#include "Platform/Descriptor.h"

namespace {

/// libpulse owns its events through the `*_new` and `*_free` calls below.
template <class Self, class Callback>
struct Event {
  using Destructor = void (*)(pa_mainloop_api*, Self*, void*);

  pa_mainloop_api* api;
  Callback callback;
  void* userdata;
  Destructor destructor = nullptr;

  const qel::SerialQueue& queue() const { return *static_cast<qel::SerialQueue*>(api->userdata); }

  static void setDestructor(Self* event, Destructor destructor) { event->destructor = destructor; }

  static void release(Self* event) {
    const std::unique_ptr<Self> owned(event);
    if (event->destructor) event->destructor(event->api, event, event->userdata);
  }
};

}  // namespace

struct pa_io_event : Event<pa_io_event, pa_io_event_cb_t> {
  int fd;
  /// The queue watches a copy that we close ourselves. The thread sanitizer doesn't see libpulse close the
  /// original, and would take the next use of its number for a race.
  qel::Descriptor watched{fcntl(fd, F_DUPFD_CLOEXEC, 0)};
  qel::QueueSource reading;
  qel::QueueSource writing;

  static pa_io_event* create(pa_mainloop_api* api, int fd, pa_io_event_flags_t flags,
                             pa_io_event_cb_t callback, void* userdata) {
    auto* event = new pa_io_event{{api, callback, userdata}, fd};
    enable(event, flags);
    return event;
  }

  static void enable(pa_io_event* event, pa_io_event_flags_t flags) {
    if (!(flags & PA_IO_EVENT_INPUT)) {
      event->reading.cancel();
    } else if (!event->reading.isActive()) {
      event->reading = event->queue().whenReadable(event->watched.get(),
                                                   [event] { event->report(POLLIN, PA_IO_EVENT_INPUT); });
    }
    if (!(flags & PA_IO_EVENT_OUTPUT)) {
      event->writing.cancel();
    } else if (!event->writing.isActive()) {
      event->writing = event->queue().whenWritable(event->watched.get(),
                                                   [event] { event->report(POLLOUT, PA_IO_EVENT_OUTPUT); });
    }
  }

  /// libpulse takes a read that would block for a lost connection, and earlier work of this turn of the loop
  /// may have drained the descriptor. So it is asked once more.
  void report(short pollEvents, pa_io_event_flags_t flag) {
    pollfd state{.fd = fd, .events = pollEvents};
    if (poll(&state, 1, 0) > 0) callback(api, this, fd, flag, userdata);
  }
};

struct pa_time_event : Event<pa_time_event, pa_time_event_cb_t> {
  qel::QueueSource timer;

  static pa_time_event* create(pa_mainloop_api* api, const timeval* due, pa_time_event_cb_t callback,
                               void* userdata) {
    auto* event = new pa_time_event{{api, callback, userdata}};
    restart(event, due);
    return event;
  }

  static void restart(pa_time_event* event, const timeval* due) {
    if (!due) return event->timer.cancel();
    // To a loop that is not its own, libpulse gives times of day.
    timeval now;
    pa_gettimeofday(&now);
    const std::chrono::microseconds delay(pa_timeval_cmp(due, &now) > 0 ? pa_timeval_diff(due, &now) : 0);
    event->timer = event->queue().postAfter(
        delay, [event, time = *due] { event->callback(event->api, event, &time, event->userdata); });
  }
};

/// Runs on every turn of the loop for as long as it is enabled.
struct pa_defer_event : Event<pa_defer_event, pa_defer_event_cb_t> {
  qel::QueueSource nextTurn;

  static pa_defer_event* create(pa_mainloop_api* api, pa_defer_event_cb_t callback, void* userdata) {
    auto* event = new pa_defer_event{{api, callback, userdata}};
    enable(event, true);
    return event;
  }

  static void enable(pa_defer_event* event, int isEnabled) {
    if (!isEnabled) return event->nextTurn.cancel();
    if (event->nextTurn.isActive()) return;
    event->nextTurn = event->queue().postAfter(qel::Duration::zero(), [event] {
      enable(event, true);
      event->callback(event->api, event, event->userdata);
    });
  }
};

namespace qel {

pa_mainloop_api pulseMainloop(SerialQueue& queue) {
  return {
      .userdata = &queue,
      .io_new = pa_io_event::create,
      .io_enable = pa_io_event::enable,
      .io_free = pa_io_event::release,
      .io_set_destroy = pa_io_event::setDestructor,
      .time_new = pa_time_event::create,
      .time_restart = pa_time_event::restart,
      .time_free = pa_time_event::release,
      .time_set_destroy = pa_time_event::setDestructor,
      .defer_new = pa_defer_event::create,
      .defer_enable = pa_defer_event::enable,
      .defer_free = pa_defer_event::release,
      .defer_set_destroy = pa_defer_event::setDestructor,
  };
}

}  // namespace qel
