#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace qel {

/// Counts the pictures inside an encoder, so that a slow encoder costs frames instead of latency. Usable from
/// any thread.
class EncodeCredit {
 public:
  explicit EncodeCredit(std::int64_t limit) : limit_(std::max<std::int64_t>(limit, 1)) {}

  std::int64_t limit() const { return limit_; }

  [[nodiscard]] bool acquire() {
    const std::lock_guard guard(lock_);
    if (inFlight_ >= limit_) return false;
    ++inFlight_;
    return true;
  }

  void release() {
    const std::lock_guard guard(lock_);
    if (inFlight_ > 0) --inFlight_;
  }

 private:
  const std::int64_t limit_;
  std::int64_t inFlight_ = 0;
  std::mutex lock_;
};

}  // namespace qel
