#include "RemoteCore/Host/AuthThrottle.h"

namespace qel {

bool AuthThrottle::isAuthThrottled(const std::string& address, Instant now) const {
  const auto found = authFailures_.find(address);
  return found != authFailures_.end() && !hasExpired(found->second, now) &&
         found->second.count >= allowedFailures;
}

void AuthThrottle::recordAuthFailure(const std::string& address, Instant now) {
  std::erase_if(authFailures_, [&](const auto& entry) { return hasExpired(entry.second, now); });
  ++authFailures_.try_emplace(address, AuthFailureRecord{.firstAt = now}).first->second.count;
}

}  // namespace qel
