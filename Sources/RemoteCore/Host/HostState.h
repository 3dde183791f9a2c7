#pragma once

#include <string>
#include <variant>

namespace qel {

namespace hostState {

struct Stopped {
  bool operator==(const Stopped&) const = default;
};

struct Starting {
  bool operator==(const Starting&) const = default;
};

struct Waiting {
  bool operator==(const Waiting&) const = default;
};

struct Connected {
  std::string client;
  bool operator==(const Connected&) const = default;
};

struct Failed {
  std::string reason;
  bool operator==(const Failed&) const = default;
};

}  // namespace hostState

using HostState = std::variant<hostState::Stopped, hostState::Starting, hostState::Waiting,
                               hostState::Connected, hostState::Failed>;

}  // namespace qel
