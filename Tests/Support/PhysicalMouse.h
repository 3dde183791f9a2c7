#pragma once

#include <memory>

#include "Platform/Linux/XConnection.h"

namespace qel::test {

/// Works the X server's own mouse device, whose events count as a person's and not as posted ones.
class PhysicalMouse {
 public:
  PhysicalMouse();
  PhysicalMouse(const PhysicalMouse&) = delete;
  ~PhysicalMouse();

  void moveBy(int dx, int dy);
  /// By X's numbers: 1 left, 2 middle, 3 right. The device has no wheel.
  void setButton(unsigned button, bool down);
  void click(unsigned button);
  /// Whether some program has taken the device away from the pointer.
  bool isTaken() const;

 private:
  struct Device;

  std::unique_ptr<XConnection> connection_;
  std::unique_ptr<Device> device_;
};

}  // namespace qel::test
