#pragma once

#include <string>
#include <variant>

namespace qel {

namespace clientState {

struct Idle {
  bool operator==(const Idle&) const = default;
};

/// Until the host's challenge has arrived.
struct Connecting {
  bool operator==(const Connecting&) const = default;
};

struct Authenticating {
  bool operator==(const Authenticating&) const = default;
};

struct Connected {
  bool operator==(const Connected&) const = default;
};

/// Also the state between two automatic attempts.
struct Failed {
  std::string reason;
  bool operator==(const Failed&) const = default;
};

}  // namespace clientState

using ClientState = std::variant<clientState::Idle, clientState::Connecting, clientState::Authenticating,
                                 clientState::Connected, clientState::Failed>;

}  // namespace qel
