#include "Platform/Linux/EventLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>

#include <algorithm>
#include <array>
#include <span>
#include <system_error>

namespace qel {
namespace {

Descriptor required(int fd) {
  if (fd < 0) throw std::system_error(errno, std::generic_category());
  return Descriptor(fd);
}

void setInterest(int epoll, int fd, std::uint32_t events) {
  epoll_event interest{.events = events, .data = {.fd = fd}};
  if (events == 0) {
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
  } else if (epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &interest) != 0) {
    epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &interest);
  }
}

template <class Timers>
auto earliest(Timers& timers) {
  return std::ranges::min_element(timers, {}, [](const auto& entry) { return entry.second.due; });
}

}  // namespace

const std::shared_ptr<EventLoop>& EventLoop::main() {
  static const auto& loop = *new std::shared_ptr(std::make_shared<EventLoop>());
  return loop;
}

EventLoop::EventLoop()
    : epoll_(required(epoll_create1(EPOLL_CLOEXEC))),
      wake_(required(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))),
      alarm_(required(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK))) {
  setInterest(epoll_.get(), wake_.get(), EPOLLIN);
  setInterest(epoll_.get(), alarm_.get(), EPOLLIN);
}

void EventLoop::post(Work work) {
  if (!work) return;
  const std::lock_guard lock(lock_);
  posted_.push_back(std::move(work));
  if (posted_.size() == 1) eventfd_write(wake_.get(), 1);
}

QueueSource EventLoop::addTimer(Duration delay, std::optional<Duration> interval, Work work) {
  const std::lock_guard lock(lock_);
  timers_.emplace(++lastID_, Timer{Clock::now() + delay, interval, std::make_shared<Work>(std::move(work))});
  armAlarm();
  return {weak_from_this(), lastID_};
}

QueueSource EventLoop::addWatch(int fd, std::uint32_t events, Work work) {
  const std::lock_guard lock(lock_);
  watches_.emplace(++lastID_, Watch{fd, events, std::make_shared<Work>(std::move(work))});
  updateInterest(fd);
  return {weak_from_this(), lastID_};
}

void EventLoop::cancel(std::uint64_t id) {
  std::shared_ptr<Work> cancelled;
  const std::lock_guard lock(lock_);
  if (auto timer = timers_.extract(id)) {
    cancelled = std::move(timer.mapped().work);
    armAlarm();
  } else if (auto watch = watches_.extract(id)) {
    cancelled = std::move(watch.mapped().work);
    updateInterest(watch.mapped().fd);
  }
}

bool EventLoop::isActive(std::uint64_t id) {
  const std::lock_guard lock(lock_);
  return timers_.contains(id) || watches_.contains(id);
}

void EventLoop::runReady(int timeoutMilliseconds) {
  std::array<epoll_event, 16> events;
  const int count = epoll_wait(epoll_.get(), events.data(), events.size(), timeoutMilliseconds);
  // Work that was posted before a timer came due or a descriptor became ready runs before either.
  runPosted();
  for (const auto& event : std::span(events.data(), std::max(count, 0))) {
    if (finishing_) break;
    if (event.data.fd == alarm_.get()) {
      runTimers();
    } else if (event.data.fd != wake_.get()) {
      runWatches(event.data.fd, event.events);
    }
  }
}

void EventLoop::runUntilFinished() {
  adoptCurrentThread();
  while (!finishing_) runReady(-1);
  runPosted();
}

void EventLoop::finish() {
  finishing_ = true;
  post([] {});
}

void EventLoop::runPosted() {
  // Only what is there now, so that work which posts more work starves nothing else.
  auto remaining = [this] {
    const std::lock_guard lock(lock_);
    return posted_.size();
  }();
  for (; remaining > 0; --remaining) {
    if (const auto work = takePosted()) work();
  }
}

void EventLoop::runTimers() {
  const auto now = Clock::now();
  while (const auto work = takeDueTimer(now)) (*work)();
}

void EventLoop::runWatches(int fd, std::uint32_t events) {
  std::uint64_t lastID = 0;
  while (const auto work = nextWatch(fd, events, lastID)) (*work)();
}

Work EventLoop::takePosted() {
  const std::lock_guard lock(lock_);
  if (posted_.empty()) return {};
  auto work = std::move(posted_.front());
  posted_.pop_front();
  if (eventfd_t count = 0; posted_.empty()) eventfd_read(wake_.get(), &count);
  return work;
}

std::shared_ptr<Work> EventLoop::takeDueTimer(Instant now) {
  const std::lock_guard lock(lock_);
  std::shared_ptr<Work> work;
  if (const auto next = earliest(timers_); next != timers_.end() && next->second.due <= now) {
    auto& timer = next->second;
    work = timer.work;
    if (timer.interval) {
      timer.due += ((now - timer.due) / *timer.interval + 1) * *timer.interval;
    } else {
      timers_.erase(next);
    }
  }
  armAlarm();
  return work;
}

std::shared_ptr<Work> EventLoop::nextWatch(int fd, std::uint32_t events, std::uint64_t& lastID) {
  const std::lock_guard lock(lock_);
  for (auto entry = watches_.upper_bound(lastID); entry != watches_.end(); ++entry) {
    const auto& watch = entry->second;
    if (watch.fd != fd || !(events & (watch.events | EPOLLERR | EPOLLHUP))) continue;
    lastID = entry->first;
    return watch.work;
  }
  return nullptr;
}

// Setting the alarm also clears an expiry that has not been read.
void EventLoop::armAlarm() {
  itimerspec setting{};
  if (const auto next = earliest(timers_); next != timers_.end()) {
    const auto due = std::max(next->second.due.time_since_epoch(), Duration(1ns));
    setting.it_value = {due / 1s, due % 1s / 1ns};
  }
  timerfd_settime(alarm_.get(), TFD_TIMER_ABSTIME, &setting, nullptr);
}

void EventLoop::updateInterest(int fd) {
  std::uint32_t events = 0;
  for (const auto& [id, watch] : watches_) {
    if (watch.fd == fd) events |= watch.events;
  }
  setInterest(epoll_.get(), fd, events);
}

}  // namespace qel
