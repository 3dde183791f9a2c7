#include <algorithm>
#include <cmath>
#include <set>

#include "Platform/EventPoster.h"
#include "Platform/Linux/Input/PostedEventLog.h"
#include "Platform/Linux/Input/PostedKeys.h"
#include "Platform/Linux/Input/XEvents.h"
#include "Platform/Linux/Input/XPointer.h"
#include "Platform/Linux/XConnection.h"

#include <X11/extensions/XTest.h>

namespace qel {
namespace {

// More than any hand scrolls at once. Without a bound, one message could keep the desktop scrolling for
// minutes.
constexpr int maxNotchesPerEvent = 200;

struct WheelAxis {
  unsigned positiveButton;
  unsigned negativeButton;
  /// Less than a notch, not posted yet.
  int pixels = 0;
};

class XTestPoster : public EventPoster {
 public:
  explicit XTestPoster(std::unique_ptr<XConnection> connection) : connection_(std::move(connection)) {}

  ~XTestPoster() override {
    while (!heldButtons_.empty()) sendButton(*heldButtons_.begin(), false, {});
  }

  void post(const InputEvent& event) override {
    using enum InputEvent::Type;
    switch (event.type) {
      case moved:
      case dragged: move(event); break;
      case buttonDown:
      case buttonUp: click(event); break;
      case scroll:
        keys_.matchModifiers(event);
        turn(vertical_, event.scrollY, event);
        turn(horizontal_, event.scrollX, event);
        break;
      case keyDown:
      case keyUp:
      case flagsChanged: keys_.post(event); break;
    }
    XSync(display_, False);
  }

 private:
  static Point nearestPixel(Point point) { return {std::round(point.x), std::round(point.y)}; }

  void move(InputEvent event) {
    event.location = nearestPixel(event.location);
    PostedEventLog::note(MotionNotify, 0, event);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), static_cast<int>(event.location.x),
                         static_cast<int>(event.location.y), CurrentTime);
  }

  void click(const InputEvent& event) {
    // A button event has no place of its own, and someone else may have moved the pointer.
    if (queryPointer(display_).location != nearestPixel(event.location)) move(event);
    keys_.matchModifiers(event);
    sendButton(toXButton(event.button), event.type == InputEvent::Type::buttonDown, event);
  }

  void turn(WheelAxis& axis, int pixels, const InputEvent& cause) {
    if (pixels == 0) return;
    // What is left over from the other direction must not eat into the first notch back.
    if ((pixels < 0) != (axis.pixels < 0)) axis.pixels = 0;
    axis.pixels += pixels;
    const unsigned button = pixels > 0 ? axis.positiveButton : axis.negativeButton;
    const int notches = std::min(std::abs(axis.pixels / scrollPixelsPerNotch), maxNotchesPerEvent);
    axis.pixels %= scrollPixelsPerNotch;
    for (int notch = 0; notch < notches; ++notch) {
      sendButton(button, true, cause);
      sendButton(button, false, cause);
    }
  }

  void sendButton(unsigned button, bool down, const InputEvent& cause) {
    if (down) {
      heldButtons_.insert(button);
    } else {
      heldButtons_.erase(button);
    }
    PostedEventLog::note(down ? ButtonPress : ButtonRelease, button, cause);
    XTestFakeButtonEvent(display_, button, down, CurrentTime);
  }

  const std::unique_ptr<XConnection> connection_;
  Display* const display_ = connection_->display();
  PostedKeys keys_{display_};
  std::set<unsigned> heldButtons_;
  WheelAxis vertical_{xButton::wheelUp, xButton::wheelDown};
  WheelAxis horizontal_{xButton::wheelLeft, xButton::wheelRight};
};

}  // namespace

std::unique_ptr<EventPoster> EventPoster::open() {
  auto connection = XConnection::open();
  if (!connection || !connection->hasExtension("XTEST")) return nullptr;
  // A window manager may grab the server for a whole drag, and only our button-up would end it.
  XTestGrabControl(connection->display(), True);
  return std::make_unique<XTestPoster>(std::move(connection));
}

std::optional<pid_t> secureInputHolder() {
  // X11 has no such mode.
  return std::nullopt;
}

}  // namespace qel
