#pragma once

#include <cmath>

#include "Platform/Clock.h"
#include "Platform/InputEvent.h"

namespace qel {

/// Counts quick presses of one button in one place: 1, 2 for a double click, and so on.
class ClickCounter {
 public:
  int press(MouseButton button, Point location, Duration timestamp) {
    const bool continues = button == button_ && timestamp - timestamp_ <= interval &&
                           std::hypot(location.x - location_.x, location.y - location_.y) <= distance;
    count_ = continues ? count_ + 1 : 1;
    button_ = button;
    location_ = location;
    timestamp_ = timestamp;
    return count_;
  }

  /// A release has the count of its press.
  int release(MouseButton button) const { return button == button_ ? count_ : 1; }

 private:
  static constexpr Duration interval = 400ms;
  static constexpr double distance = 5;

  MouseButton button_ = MouseButton::left;
  Point location_;
  Duration timestamp_{};
  int count_ = 0;
};

}  // namespace qel
