/*
 * Takes the mice away from the desktop and passes their events to callbacks instead. Everything
 * runs over a connection of its own, whose descriptor the main queue watches; read drains it, and
 * handle either delivers a pointer event or, when devices change, tries to grab again. Failing to
 * regrab a mouse or losing the connection ends in onDisabled.
 */
#include <algorithm>
#include <array>
#include <set>
#include <span>

#include "Platform/ClickCounter.h"
#include "Platform/Linux/Input/XEvents.h"
#include "Platform/Linux/Input/XPointer.h"
#include "Platform/Linux/XConnection.h"
#include "Platform/MouseGrab.h"
#include "Platform/Queue.h"

#include <X11/extensions/XInput2.h>

namespace qel {
namespace {

constexpr Duration buttonPollInterval = 20ms;

// The mask holds a pointer into this object's own bytes, so a copy would point at the wrong ones,
// and what get returns is valid only while the object lives. A temporary lasts until the end of
// the call it is passed to.
class EventMask {
 public:
  EventMask(int device, std::initializer_list<int> types)
      : mask_{device, static_cast<int>(bits_.size()), bits_.data()} {
    for (const int type : types) XISetMask(bits_.data(), type);
  }
  EventMask(const EventMask&) = delete;

  XIEventMask* get() { return &mask_; }

 private:
  // Must stay declared before mask_, whose initializer takes its address.
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits_{};
  XIEventMask mask_;
};

/// A grabbed slave device floats free of the master pointer, and is attached again when the connection
/// closes.
class XInputGrab : public MouseGrab {
 public:
  XInputGrab(std::unique_ptr<XConnection> connection, Callbacks callbacks)
      : connection_(std::move(connection)), callbacks_(std::move(callbacks)) {
    // Selected before the first grabMice, so a mouse plugged in during the grabbing is still
    // reported.
    XISelectEvents(display_, root_, EventMask(XIAllDevices, {XI_HierarchyChanged}).get(), 1);
    watch_ = mainQueue().whenReadable(connection_->descriptor(), [this] { read(); });
  }

  ~XInputGrab() override {
    for (const int device : devices_) XIUngrabDevice(display_, device, CurrentTime);
  }

  /// False when a mouse could not be had.
  bool grabMice() {
    // Read before the grabs, so that each mouse, once afloat, can start from where the shared
    // pointer stands.
    const PointerState pointer = queryPointer(display_);
    bool grabbedAll = !connection_->isLost();
    for (const int device : attachedMice()) {
      // A button held across the grab would stay down for everyone else.
      if (holdsButton(device)) {
        // Only postponed, not failed: grabbedAll stays true, and enable looks again every 20 ms
        // until the button is up.
        retry_ = mainQueue().postAfter(buttonPollInterval, [this] { enable(); });
      } else if (grab(device)) {
        // A grabbed device is no longer an attached slave, so attachedMice leaves it out when
        // grabMice runs again.
        devices_.insert(device);
        warp(device, pointer.location);
      } else {
        grabbedAll = false;
      }
    }
    readSoon();
    return grabbedAll;
  }

  void enable() override {
    // Goes through the queue because enable can be running inside read's loop, by way of handle.
    if (!grabMice()) retry_ = mainQueue().postAfter(0s, callbacks_.onDisabled);
  }

  void warp(Point location) override {
    for (const int device : devices_) warp(device, location);
    readSoon();
  }

 private:
  using DeviceList = std::unique_ptr<XIDeviceInfo, decltype(&XIFreeDeviceInfo)>;

  std::vector<int> attachedMice() const {
    int count = 0;
    const DeviceList list(XIQueryDevice(display_, XIAllDevices, &count), XIFreeDeviceInfo);
    std::vector<int> mice;
    for (const XIDeviceInfo& device : std::span(list.get(), list ? count : 0)) {
      if (device.use == XISlavePointer && device.enabled && !carriesPostedEvents(device.deviceid)) {
        mice.push_back(device.deviceid);
      }
    }
    return mice;
  }

  // The server marks its XTEST devices with this property. Leaving them attached lets events
  // posted through XTEST still reach the desktop.
  bool carriesPostedEvents(int device) const {
    int count = 0;
    const XOwned<Atom> list(XIListProperties(display_, device, &count));
    return list && std::count(list.get(), list.get() + count, XInternAtom(display_, "XTEST Device", False));
  }

  // The button state is a bit mask, so one nonzero byte means that some button is down. A device
  // that has vanished counts as holding none.
  bool holdsButton(int device) const {
    int count = 0;
    const DeviceList info(XIQueryDevice(display_, device, &count), XIFreeDeviceInfo);
    if (!info) return false;
    return std::ranges::any_of(std::span(info->classes, info->num_classes), [](const XIAnyClassInfo* any) {
      if (any->type != XIButtonClass) return false;
      const XIButtonState& state = reinterpret_cast<const XIButtonClassInfo*>(any)->state;
      return std::any_of(state.mask, state.mask + state.mask_len, std::identity());
    });
  }

  bool grab(int device) {
    EventMask mask(device, {XI_Motion, XI_ButtonPress, XI_ButtonRelease});
    return XIGrabDevice(display_, device, root_, CurrentTime, None, XIGrabModeAsync, XIGrabModeAsync, False,
                        mask.get()) == XIGrabSuccess;
  }

  // With no source window and the root as destination, the location is absolute. This call takes
  // doubles, so fractions are not rounded off here.
  void warp(int device, Point location) {
    XIWarpPointer(display_, device, None, root_, 0, 0, 0, 0, location.x, location.y);
  }

  // Waiting for a reply leaves events in Xlib's queue, where the descriptor no longer tells of them.
  void readSoon() {
    pendingRead_ = mainQueue().postAfter(0s, [this] { read(); });
  }

  void read() {
    // Checked on every round, because handling an event talks to the server and may itself find
    // the connection lost.
    while (!connection_->isLost() && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (!XGetEventData(display_, &event.xcookie)) continue;
      handle(event.xcookie);
      XFreeEventData(display_, &event.xcookie);
    }
    // Cancelling first keeps a later read from reporting the same loss again.
    if (connection_->isLost() && watch_.isActive()) {
      watch_.cancel();
      callbacks_.onDisabled();
    }
  }

  void handle(const XGenericEventCookie& cookie) {
    switch (cookie.evtype) {
      case XI_HierarchyChanged: enable(); break;
      case XI_Motion: deliver(MotionNotify, *static_cast<const XIDeviceEvent*>(cookie.data)); break;
      case XI_ButtonPress: deliver(ButtonPress, *static_cast<const XIDeviceEvent*>(cookie.data)); break;
      case XI_ButtonRelease: deliver(ButtonRelease, *static_cast<const XIDeviceEvent*>(cookie.data)); break;
    }
  }

  void deliver(int type, const XIDeviceEvent& raw) {
    // A floating device knows of no keyboard, so the modifiers are the master pointer's.
    const unsigned state = queryPointer(display_).state;
    auto event = pointerEvent(type, static_cast<unsigned>(raw.detail), {raw.root_x, raw.root_y}, state);
    if (!event) return;
    if (event->type == InputEvent::Type::buttonDown) {
      // The server's timestamp, in milliseconds, spaces the clicks by when they happened and not
      // by when they were read.
      event->clickCount = clicks_.press(event->button, event->location, std::chrono::milliseconds(raw.time));
    } else if (event->type == InputEvent::Type::buttonUp) {
      event->clickCount = clicks_.release(event->button);
    }
    callbacks_.onEvent(*event);
  }

  const std::unique_ptr<XConnection> connection_;
  Display* const display_ = connection_->display();
  const Window root_ = connection_->root();
  const Callbacks callbacks_;
  std::set<int> devices_;
  ClickCounter clicks_;
  // Declared after connection_, so these are destroyed before it.
  QueueSource watch_;
  QueueSource pendingRead_;
  QueueSource retry_;
};

}  // namespace

std::unique_ptr<MouseGrab> MouseGrab::start(Callbacks callbacks) {
  auto connection = XConnection::open();
  int major = 2, minor = 0;
  // The client has to announce its XInput 2 version before it uses the other requests.
  if (!connection || XIQueryVersion(connection->display(), &major, &minor) != Success) return nullptr;
  auto grab = std::make_unique<XInputGrab>(std::move(connection), std::move(callbacks));
  // Dropping the object here runs its destructor, which gives back the mice already taken.
  if (!grab->grabMice()) return nullptr;
  return grab;
}

}  // namespace qel
