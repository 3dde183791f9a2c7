#pragma once

#include <optional>

#include "Platform/Linux/Capture/ChangeWatch.h"
#include "Platform/Linux/Capture/Compositor.h"
#include "Platform/Linux/Capture/ScenePainter.h"
#include "Platform/Linux/Capture/SharedImage.h"
#include "Platform/Linux/Capture/Trail.h"
#include "Platform/Linux/Capture/WindowStack.h"

namespace qel {

/// Reads one monitor without our own windows, and knows when it is worth reading again. It takes all the
/// events of its connection, and lasts until the monitors are rearranged.
class MonitorReader {
 public:
  /// Throws std::runtime_error.
  MonitorReader(Display* display, Area monitor);

  void handleEvents();
  bool hasChanged() const { return hasChanged_ || trail_.isOver(Clock::now()); }
  /// When `hasChanged` will turn true without any event.
  std::optional<Instant> nextChange() const { return trail_.end(); }
  bool wereMonitorsRearranged() const { return wereMonitorsRearranged_; }

  /// Valid until the next call; null if the server refuses.
  const PixelBuffer* read();

 private:
  bool readScene();
  void updateScene();

  Display* display_;
  SharedImage image_;
  WindowStack windows_;
  ChangeWatch changes_;
  Compositor compositor_;
  Trail trail_;
  Scene scene_;
  std::optional<ScenePainter> painter_;
  bool hasChanged_ = true;
  bool wereMonitorsRearranged_ = false;
};

}  // namespace qel
