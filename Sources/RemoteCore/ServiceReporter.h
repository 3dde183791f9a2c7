#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Queue.h"
#include "Platform/Text.h"
#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// A service's way up: calls of its delegate on the main thread, and its log. Make it with std::make_shared;
/// usable from any thread.
template <class Delegate>
class ServiceReporter : public std::enable_shared_from_this<ServiceReporter<Delegate>> {
 public:
  explicit ServiceReporter(std::string logPrefix) : logPrefix_(std::move(logPrefix)) {}

  void setDelegate(std::weak_ptr<Delegate> delegate) {
    const std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
  }

  std::shared_ptr<Delegate> delegate() {
    const std::lock_guard lock(mutex_);
    return delegate_.lock();
  }

  /// Later runs `call(delegate)` with whoever is the delegate by then.
  template <class Call>
  void post(Call call) {
    ++waiting_;
    mainQueue().post(weakly(this, [this, call = std::move(call)] {
      --waiting_;
      if (const auto target = delegate()) call(*target);
    }));
  }

  template <class... Parameters, class... Arguments>
  void notify(void (Delegate::*method)(Parameters...), Arguments... arguments) {
    post(
        [method, ... arguments = std::move(arguments)](Delegate& target) { (target.*method)(arguments...); });
  }

  /// A line is one line: what a peer wrote into it can't start another.
  void log(const std::string& line) {
    auto shown = withControlCharactersShown(line);
    const auto text = logPrefix_ + shown + '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    notify(&Delegate::didLog, std::move(shown));
  }

  /// Call after each message of a peer. While the main thread is far behind, the connection is not read, so
  /// the peer can't fill our memory with reports that wait.
  void pace(const std::shared_ptr<TCPConnection>& connection) {
    if (waiting_ < maxWaiting) return;
    connection->setReadingPaused(true);
    mainQueue().post(weakly(connection.get(), [peer = connection.get()] { peer->setReadingPaused(false); }));
  }

 private:
  static constexpr int maxWaiting = 1000;

  const std::string logPrefix_;
  std::atomic<int> waiting_ = 0;
  std::mutex mutex_;
  std::weak_ptr<Delegate> delegate_;
};

}  // namespace qel
