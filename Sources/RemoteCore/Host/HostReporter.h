#pragma once

#include <mutex>

#include "Platform/Queue.h"
#include "RemoteCore/Host/HostServiceDelegate.h"

namespace qel {

/// The host's log and its way to the delegate. Usable from any thread.
class HostReporter : public std::enable_shared_from_this<HostReporter> {
 public:
  void setDelegate(std::weak_ptr<HostServiceDelegate> delegate);

  /// To standard output and to the delegate.
  void log(const std::string& line);

  /// Calls whoever is the delegate by the time the main queue gets to it.
  template <class Value>
  void tell(void (HostServiceDelegate::*operation)(const Value&), const std::type_identity_t<Value>& value) {
    mainQueue().post(weakly(this, [this, operation, value] {
      if (const auto current = delegate()) (*current.*operation)(value);
    }));
  }

 private:
  std::shared_ptr<HostServiceDelegate> delegate() const;

  mutable std::mutex lock_;
  std::weak_ptr<HostServiceDelegate> delegate_;
};

}  // namespace qel
