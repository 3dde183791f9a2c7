#pragma once

#include <chrono>
#include <cstdint>

namespace qel {

/// Every timeout and age is measured on this clock, so setting the date disturbs nothing.
using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
using Duration = Clock::duration;

using namespace std::chrono_literals;

inline std::int64_t uptimeMicros(Instant instant = Clock::now()) {
  return std::chrono::duration_cast<std::chrono::microseconds>(instant.time_since_epoch()).count();
}

inline double toSeconds(Duration duration) {
  return std::chrono::duration<double>(duration).count();
}

}  // namespace qel
