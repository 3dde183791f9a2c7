#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/PixelBuffer.h"
#include "Platform/Queue.h"

namespace qel {

/// Captures one display for as long as it lives: without the cursor, and with whatever lies beneath this
/// program's own windows in their place. It is made and dropped on its queue, and calls back there.
class ScreenCapture {
 public:
  struct Configuration {
    std::uint32_t displayID;
    PixelSize size;
    Duration minimumFrameInterval;
  };

  struct Callbacks {
    /// A yuv420 picture and the time it was taken: one at the start, then one for each change.
    std::function<void(PixelBufferRef, Instant)> onFrame;
    /// The display or the desktop is gone. Nothing follows.
    std::function<void(const std::string& reason)> onStopped;
  };

  /// Whether this desktop can be captured at all. Usable from any thread.
  static bool isAvailable();

  /// While the result is held, windows keep drawing the parts that others cover. Without that, the first
  /// frames of a capture show traces of our own windows until those beneath have redrawn. Usable from any
  /// thread.
  static std::shared_ptr<void> standBy();

  /// Throws std::runtime_error.
  static std::shared_ptr<ScreenCapture> start(const SerialQueue& queue, Configuration configuration,
                                              Callbacks callbacks);
  virtual ~ScreenCapture() = default;
};

}  // namespace qel
