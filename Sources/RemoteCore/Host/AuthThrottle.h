#pragma once

#include <map>
#include <string>

#include "Platform/Clock.h"

namespace qel {

/// Limits how often one address may guess the connection code. The window opens with the address's first
/// wrong code, and nothing extends it.
class AuthThrottle {
 public:
  static constexpr int allowedFailures = 8;

  explicit AuthThrottle(Duration window) : window_(window) {}

  bool isAuthThrottled(const std::string& address, Instant now) const;
  void recordAuthFailure(const std::string& address, Instant now);
  void forgive(const std::string& address) { authFailures_.erase(address); }

 private:
  struct AuthFailureRecord {
    int count = 0;
    Instant firstAt;
  };

  bool hasExpired(const AuthFailureRecord& record, Instant now) const {
    return now - record.firstAt > window_;
  }

  Duration window_;
  std::map<std::string, AuthFailureRecord> authFailures_;
};

}  // namespace qel
