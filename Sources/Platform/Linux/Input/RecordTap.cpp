#include "Platform/EventTap.h"
#include "Platform/KeyTranslator.h"
#include "Platform/Linux/Input/KeyTable.h"
#include "Platform/Linux/Input/PostedEventLog.h"
#include "Platform/Linux/Input/XEvents.h"
#include "Platform/Linux/XConnection.h"
#include "Platform/Queue.h"

#include <X11/XKBlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <cstring>

namespace qel {
namespace {

/// Listens through RECORD, which sees device events before any grab; swallows by being the one that grabs
/// them, passively where only some of them are to be kept from the applications.
class RecordTap : public EventTap {
 public:
  RecordTap(std::unique_ptr<XConnection> control, std::unique_ptr<XConnection> data, Handler handler)
      : control_(std::move(control)),
        data_(std::move(data)),
        handler_(std::make_shared<Handler>(std::move(handler))) {}

  ~RecordTap() override {
    watch_.cancel();
    handler_.reset();
    if (!context_) return;
    // The data connection answers nothing, not even its own closing, while it records.
    XRecordDisableContext(display_, context_);
    XRecordFreeContext(display_, context_);
    XSync(display_, False);
    data_.reset();
  }

  bool record() {
    if (!control_->hasExtension("RECORD")) return false;
    XRecordRange range{};
    range.device_events = {KeyPress, MotionNotify};
    XRecordRange* ranges = &range;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(display_, 0, &clients, 1, &ranges, 1);
    if (!control_->sync() || !XRecordEnableContextAsync(data_->display(), context_, &intercept,
                                                        reinterpret_cast<XPointer>(this))) {
      return false;
    }
    watch_ = mainQueue().whenReadable(data_->descriptor(), [this] { read(); });
    XRecordProcessReplies(data_->display());
    return true;
  }

  bool swallow(Mode mode) {
    switch (mode) {
      case Mode::listen: return true;
      case Mode::swallowLeftClicks: return grabButton(Button1) || grabPointer();
      case Mode::swallowClicksAndModifiers:
        if (!grabButton(AnyButton) && !grabPointer()) return false;
        grabModifierPresses();
        return true;
      case Mode::swallow: return grabPointer() && grabKeyboard();
    }
    return false;
  }

  void swallowShortcut(KeyCode key, ModifierFlags modifiers) override {
    const auto xKey = toXKey(key);
    if (!xKey) return;
    grabKey(*xKey, modifiers, GrabModeAsync);
    XSync(display_, False);
    if (modifierWatch_.isActive()) releaseKeyboard();
  }

 private:
  bool grabPointer() {
    return XGrabPointer(display_, control_->root(), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                        CurrentTime) == GrabSuccess;
  }

  bool grabKeyboard() {
    return XGrabKeyboard(display_, control_->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
           GrabSuccess;
  }

  /// A press of the button, with any modifiers, gives us the pointer until every button is up again: what it
  /// does meanwhile reaches nobody else, while the pointer's other moves still do.
  ///
  /// Fails when another client grabs some such press already, as a tool that binds a mouse button does. The
  /// whole pointer is taken then.
  bool grabButton(unsigned button) {
    XGrabButton(display_, button, AnyModifier, control_->root(), False, 0, GrabModeAsync, GrabModeAsync, None,
                None);
    return control_->sync();
  }

  /// The key with these modifiers and any further ones. A grab names the modifiers exactly, so each
  /// combination needs its own; a single grab of any modifiers would also fail altogether where another
  /// client binds one of them.
  void grabKey(unsigned xKey, ModifierFlags modifiers, int keyboardMode) {
    for (unsigned state = 0; state <= 0xFF; ++state) {
      if (!modifier::holdsAll(flagsOfState(state), modifiers)) continue;
      XGrabKey(display_, static_cast<int>(xKey), state, control_->root(), False, GrabModeAsync, keyboardMode);
    }
  }

  /// Keeps the press of a modifier key from the applications, and nothing else of the keyboard.
  ///
  /// A grabbed key takes the whole keyboard for as long as it is held, so keys typed with it would be lost.
  /// Instead the grab freezes the keyboard, and handing it back at once lets the keys that wait behind the
  /// press go their usual way. The release, and the modifier's effect on them, still reach the application.
  void grabModifierPresses() {
    for (unsigned xKey = 8; xKey <= 255; ++xKey) {
      const auto key = fromXKey(xKey);
      if (!key || !modifier::carriedBy(*key)) continue;
      // A client that binds the key with some modifiers keeps just those.
      grabKey(xKey, 0, GrabModeSync);
      control_->sync();
    }
    modifierWatch_ = mainQueue().whenReadable(control_->descriptor(), [this] { releaseKeyboard(); });
    releaseKeyboard();
  }

  void releaseKeyboard() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == KeyPress) XUngrabKeyboard(display_, CurrentTime);
    }
    XFlush(display_);
    if (control_->isLost()) modifierWatch_.cancel();
  }

  void read() {
    XRecordProcessReplies(data_->display());
    if (data_->isLost()) watch_.cancel();
  }

  static void intercept(XPointer tap, XRecordInterceptData* data) {
    if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
      xEvent event;
      std::memcpy(&event, data->data, sizeof event);
      reinterpret_cast<RecordTap*>(tap)->deliver(event);
    }
    XRecordFreeData(data);
  }

  // Xlib is in the middle of a call here, so the rest waits for its own turn on the queue.
  void deliver(const xEvent& raw) {
    mainQueue().post([this, raw, weak = std::weak_ptr(handler_)] {
      const auto handler = weak.lock();
      if (!handler) return;
      if (const auto event = translate(raw)) (*handler)(*event);
    });
  }

  std::optional<InputEvent> translate(const xEvent& raw) {
    const int type = raw.u.u.type;
    const unsigned detail = raw.u.u.detail;
    const auto& fields = raw.u.keyButtonPointer;
    const Point location{static_cast<double>(fields.rootX), static_cast<double>(fields.rootY)};
    std::optional<InputEvent> event;
    if (type == KeyPress || type == KeyRelease) {
      const auto symbol = static_cast<std::uint32_t>(XkbKeycodeToKeysym(display_, raw.u.u.detail, 0, 0));
      event = keys_.translate({detail, symbol, fields.state, type == KeyPress});
    } else {
      event = pointerEvent(type, detail, location, fields.state);
    }
    if (event) posted_.annotate(type, detail, *event);
    return event;
  }

  const std::unique_ptr<XConnection> control_;
  std::unique_ptr<XConnection> data_;
  Display* const display_ = control_->display();
  /// Queued deliveries hold it weakly, and so learn that the tap is gone.
  std::shared_ptr<Handler> handler_;
  XRecordContext context_ = 0;
  PostedEventLog posted_;
  KeyTranslator keys_;
  QueueSource watch_;
  QueueSource modifierWatch_;
};

}  // namespace

std::unique_ptr<EventTap> EventTap::start(Mode mode, Handler handler) {
  auto control = XConnection::open();
  auto data = XConnection::open();
  if (!control || !data) return nullptr;
  auto tap = std::make_unique<RecordTap>(std::move(control), std::move(data), std::move(handler));
  if (!tap->record() || !tap->swallow(mode)) return nullptr;
  return tap;
}

}  // namespace qel
