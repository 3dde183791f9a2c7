#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "Platform/Clock.h"

namespace qel {

namespace hostProbe {

struct Success {
  std::string hostName;
  bool operator==(const Success&) const = default;
};

struct Failure {
  std::string reason;
  bool operator==(const Failure&) const = default;
};

}  // namespace hostProbe

using HostProbeResult = std::variant<hostProbe::Success, hostProbe::Failure>;

/// Asks a host for its name without logging in. Blocks for up to `timeout` to connect, and for a second
/// longer than that for the answer.
HostProbeResult probeHost(const std::string& host, std::uint16_t port, Duration timeout);

}  // namespace qel
