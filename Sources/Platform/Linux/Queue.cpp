#include "Platform/Queue.h"

#include <pthread.h>
#include <sys/epoll.h>

#include <condition_variable>
#include <future>

#include "Platform/Linux/EventLoop.h"

namespace qel {
namespace {

// Linux keeps 15 bytes of a thread's name, too few to spend on the prefix that all of ours share.
std::string threadName(std::string_view queueName) {
  if (queueName.starts_with("qel.")) queueName.remove_prefix(4);
  return std::string(queueName.substr(0, 15));
}

std::shared_ptr<EventLoop> startLoop(const std::string& name) {
  const auto loop = std::make_shared<EventLoop>();
  std::thread([loop, name] {
    pthread_setname_np(pthread_self(), threadName(name).c_str());
    loop->runUntilFinished();
  }).detach();
  // A second count, of handles alone: the last of them ends the thread without waiting for it.
  return {loop.get(), [loop](EventLoop*) { loop->finish(); }};
}

}  // namespace

QueueSource& QueueSource::operator=(QueueSource&& other) noexcept {
  const QueueSource replaced(std::exchange(loop_, std::move(other.loop_)), std::exchange(id_, other.id_));
  return *this;
}

void QueueSource::cancel() {
  if (const auto loop = std::exchange(loop_, {}).lock()) loop->cancel(id_);
}

bool QueueSource::isActive() const {
  const auto loop = loop_.lock();
  return loop && loop->isActive(id_);
}

SerialQueue::SerialQueue(const std::string& name) : loop_(startLoop(name)) {}

void SerialQueue::post(Work work) const {
  // The work may drop this very handle before `post` has returned.
  loop_->shared_from_this()->post(std::move(work));
}

bool SerialQueue::waitUntilIdle(Duration limit) const {
  const auto reached = std::make_shared<std::promise<void>>();
  const auto future = reached->get_future();
  post([reached] { reached->set_value(); });
  return future.wait_for(limit) == std::future_status::ready;
}

QueueSource SerialQueue::postAfter(Duration delay, Work work) const {
  return loop_->addTimer(delay, std::nullopt, std::move(work));
}

QueueSource SerialQueue::repeat(Duration interval, Work work) const {
  return loop_->addTimer(interval, interval, std::move(work));
}

QueueSource SerialQueue::whenReadable(int fd, Work work) const {
  return loop_->addWatch(fd, EPOLLIN, std::move(work));
}

QueueSource SerialQueue::whenWritable(int fd, Work work) const {
  return loop_->addWatch(fd, EPOLLOUT, std::move(work));
}

bool SerialQueue::isCurrent() const {
  return loop_->isCurrent();
}

void SerialQueue::runAndWait(const Work& work) const {
  if (isCurrent()) return work();
  std::mutex lock;
  std::condition_variable finished;
  std::optional<std::exception_ptr> outcome;
  post([&] {
    std::exception_ptr failure;
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard guard(lock);
    outcome = std::move(failure);
    finished.notify_one();
  });
  std::unique_lock guard(lock);
  finished.wait(guard, [&] { return outcome.has_value(); });
  if (*outcome) std::rethrow_exception(*outcome);
}

const SerialQueue& mainQueue() {
  // Never destroyed: Qt calls exit() when the X server goes, while other threads still post here.
  static const auto& queue = *new SerialQueue(EventLoop::main());
  return queue;
}

}  // namespace qel
