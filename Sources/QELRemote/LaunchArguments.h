#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

/// What the command line asks for. Flags count only as whole arguments; anything else is ignored.
struct LaunchArguments {
  enum class Mode { windowed, selfTest, encoderBench };

  struct Target {
    std::string host;
    std::uint16_t port;
    std::string password;
    bool operator==(const Target&) const = default;
  };

  /// `arguments` begins after the program's name.
  static LaunchArguments parse(const std::vector<std::string>& arguments);

  bool operator==(const LaunchArguments&) const = default;

  Mode mode = Mode::windowed;
  bool autoHost = false;
  std::optional<Target> autoClient;
};

}  // namespace qel
