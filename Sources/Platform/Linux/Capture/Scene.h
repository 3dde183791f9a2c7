#pragma once

#include <algorithm>
#include <vector>

#include "Platform/Linux/Capture/WindowStack.h"

namespace qel {

/// A monitor, and what has to be painted over on it.
struct Scene {
  Scene(Area monitor, const std::vector<Area>& hidden, const std::vector<TopLevel>& windows)
      : monitor(monitor) {
    for (const Area& area : hidden) {
      if (area.overlaps(monitor)) ours.push_back(area.clippedTo(monitor));
    }
    for (const TopLevel& window : windows) {
      if (!window.isOurs && touchesOurs(window.area)) others.push_back(window);
    }
  }

  bool touchesOurs(const Area& area) const {
    return std::ranges::any_of(ours, [&](const Area& own) { return own.overlaps(area); });
  }

  Area monitor;
  /// The parts of the monitor that our windows take up, or may still be seen in.
  std::vector<Area> ours;
  /// The windows of other programs that share those parts, from the bottom up.
  std::vector<TopLevel> others;
};

}  // namespace qel
