#pragma once

#include <algorithm>
#include <cstdint>

namespace qel {

/// How long to wait before each automatic attempt: 1, 2, 4 and then 8 seconds, for ever.
class ReconnectPolicy {
 public:
  struct Retry {
    /// Counted from 1.
    std::int64_t number;
    int delaySeconds;
  };

  Retry nextRetry() {
    const int delaySeconds = 1 << std::min<std::int64_t>(retries_, 3);
    return {++retries_, delaySeconds};
  }

  void noteConnected() {
    retries_ = 0;
    wasConnected_ = true;
  }

  /// Whether attempts are trying to win back a session, rather than to make the first.
  bool wasConnected() const { return wasConnected_; }

 private:
  std::int64_t retries_ = 0;
  bool wasConnected_ = false;
};

}  // namespace qel
