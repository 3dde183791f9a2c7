#pragma once

#include <cstdint>

#include "Platform/Clock.h"

namespace qel {

/// Whether the host still answers, and how quickly.
class Heartbeat {
 public:
  void noteMessage(Instant now) { lastMessageAt_ = now; }
  Duration silence(Instant now) const { return now - lastMessageAt_; }

  /// `echoedMicros` is the uptime that the ping carried.
  void notePong(std::uint64_t echoedMicros, Instant now);
  /// Smoothed; 0 before the first pong.
  double rttMs() const { return rttMs_; }

 private:
  Instant lastMessageAt_;
  double rttMs_ = 0;
};

}  // namespace qel
