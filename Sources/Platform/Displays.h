#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Queue.h"

namespace qel {

/// One active display and its place on the desktop, in pixels.
struct Monitor {
  /// Never 0, and the same after a restart.
  std::uint32_t id = 0;
  /// May be empty.
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool isMain = false;

  bool operator==(const Monitor&) const = default;
};

/// In the system's order; empty without a desktop. Any thread.
std::vector<Monitor> listMonitors();
std::optional<Monitor> mainMonitor();

/// Calls back on the main queue whenever the list of monitors has changed, for as long as it lives.
class MonitorWatch {
 public:
  explicit MonitorWatch(Work onChange);

 private:
  class Listener;
  std::shared_ptr<Listener> listener_;
};

}  // namespace qel
