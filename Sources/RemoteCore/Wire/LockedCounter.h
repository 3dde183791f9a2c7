#pragma once

#include <cstdint>
#include <mutex>
#include <utility>

namespace qel {

/// Counted on one queue, read on another.
class LockedCounter {
 public:
  void add(std::uint64_t amount) {
    const std::lock_guard guard(lock_);
    value_ += amount;
  }

  std::uint64_t read() const {
    const std::lock_guard guard(lock_);
    return value_;
  }

  std::uint64_t readAndReset() {
    const std::lock_guard guard(lock_);
    return std::exchange(value_, 0);
  }

  void reset() { readAndReset(); }

 private:
  mutable std::mutex lock_;
  std::uint64_t value_ = 0;
};

}  // namespace qel
