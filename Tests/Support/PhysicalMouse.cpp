#include "Support/PhysicalMouse.h"

#include <span>
#include <stdexcept>
#include <string_view>

#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace qel::test {
namespace {

struct Listing {
  int id = 0;
  int use = 0;
};

Listing findMouse(Display* display) {
  int count = 0;
  const std::unique_ptr<XIDeviceInfo, decltype(&XIFreeDeviceInfo)> list(
      XIQueryDevice(display, XIAllDevices, &count), XIFreeDeviceInfo);
  for (const XIDeviceInfo& device : std::span(list.get(), count)) {
    if (std::string_view(device.name) == "Xvfb mouse") return {device.deviceid, device.use};
  }
  throw std::runtime_error("this X server is not Xvfb");
}

}  // namespace

struct PhysicalMouse::Device {
  XDevice* handle;
};

PhysicalMouse::PhysicalMouse() : connection_(XConnection::open()) {
  Display* display = connection_->display();
  device_ = std::make_unique<Device>(Device{XOpenDevice(display, findMouse(display).id)});
}

PhysicalMouse::~PhysicalMouse() {
  XCloseDevice(connection_->display(), device_->handle);
}

void PhysicalMouse::moveBy(int dx, int dy) {
  int axes[] = {dx, dy};
  XTestFakeDeviceMotionEvent(connection_->display(), device_->handle, True, 0, axes, 2, CurrentTime);
  connection_->sync();
}

void PhysicalMouse::setButton(unsigned button, bool down) {
  XTestFakeDeviceButtonEvent(connection_->display(), device_->handle, button, down, nullptr, 0, CurrentTime);
  connection_->sync();
}

void PhysicalMouse::click(unsigned button) {
  setButton(button, true);
  setButton(button, false);
}

bool PhysicalMouse::isTaken() const {
  return findMouse(connection_->display()).use == XIFloatingSlave;
}

}  // namespace qel::test
