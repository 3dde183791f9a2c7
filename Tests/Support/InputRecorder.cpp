#include "Support/InputRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "Support/Wait.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

namespace qel::test {
namespace {

std::string modifierNames(unsigned state) {
  constexpr std::pair<unsigned, const char*> names[] = {{ShiftMask, " Shift"},
                                                        {LockMask, " Lock"},
                                                        {ControlMask, " Control"},
                                                        {Mod1Mask, " Alt"},
                                                        {Mod4Mask, " Super"}};
  std::string text;
  for (const auto& [mask, name] : names) {
    if (state & mask) text += name;
  }
  return text;
}

std::string keyName(Display* display, unsigned code) {
  const char* name = XKeysymToString(XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0));
  return name ? name : fmt::format("code{}", code);
}

std::string describe(const XButtonEvent& event) {
  constexpr const char* wheel[] = {"up", "down", "left", "right"};
  const bool down = event.type == ButtonPress;
  if (event.button >= 4 && event.button <= 7) {
    return down ? fmt::format("wheel {}{}", wheel[event.button - 4], modifierNames(event.state)) : "";
  }
  return fmt::format("{} {} {},{}{}", down ? "down" : "up", event.button, event.x_root, event.y_root,
                     modifierNames(event.state));
}

std::string describe(const XEvent& event) {
  switch (event.type) {
    case MotionNotify: {
      const bool dragging = event.xmotion.state & (Button1Mask | Button2Mask | Button3Mask);
      return fmt::format("{} {},{}", dragging ? "drag" : "move", event.xmotion.x_root, event.xmotion.y_root);
    }
    case ButtonPress:
    case ButtonRelease: return describe(event.xbutton);
    case KeyPress:
      return "press " + keyName(event.xkey.display, event.xkey.keycode) + modifierNames(event.xkey.state);
    case KeyRelease: return "release " + keyName(event.xkey.display, event.xkey.keycode);
    default: return "";
  }
}

struct PointerState {
  int x = 0;
  int y = 0;
  unsigned state = 0;
};

PointerState readPointer(Display* display) {
  PointerState pointer;
  Window window = None;
  int unused = 0;
  XQueryPointer(display, DefaultRootWindow(display), &window, &window, &pointer.x, &pointer.y, &unused,
                &unused, &pointer.state);
  return pointer;
}

/// The window manager answers the end of a focused window by moving the focus, and if it does so late it
/// takes the focus from us. Once it has passed on a request of ours, it has dealt with all that came before.
void waitForWindowManager(Display* display) {
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, probe, StructureNotifyMask);
  XResizeWindow(display, probe, 2, 2);
  XEvent resized;
  XWindowEvent(display, probe, StructureNotifyMask, &resized);
  XDestroyWindow(display, probe);
}

}  // namespace

InputRecorder::InputRecorder(const std::string& display)
    : connection_(XConnection::open(display)), display_(connection_ ? connection_->display() : nullptr) {
  if (!display_) throw std::runtime_error("can't open the display " + display);
  Screen* screen = DefaultScreenOfDisplay(display_);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0x305070;
  attributes.event_mask =
      KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  window_ = XCreateWindow(display_, screen->root, 0, 0, screen->width, screen->height, 0, CopyFromParent,
                          InputOutput, nullptr, CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display_, window_);
  takeFocus();
}

void InputRecorder::takeFocus() {
  waitForWindowManager(display_);
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

void InputRecorder::drain() {
  XSync(display_, False);
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (std::string line = describe(event); !line.empty()) events_.push_back(std::move(line));
    if (event.type != KeyPress) continue;
    char typed[8];
    text_.append(typed, XLookupString(&event.xkey, typed, sizeof typed, nullptr, nullptr));
  }
}

std::vector<std::string> InputRecorder::events() {
  drain();
  return events_;
}

std::vector<std::string> InputRecorder::actions() {
  auto lines = events();
  std::erase_if(lines,
                [](const std::string& line) { return line.starts_with("move") || line.starts_with("drag"); });
  return lines;
}

std::string InputRecorder::text() {
  drain();
  return text_;
}

void InputRecorder::clear() {
  drain();
  events_.clear();
  text_.clear();
}

bool InputRecorder::waitFor(const std::string& event) {
  return waitUntil([&] { return std::ranges::count(events(), event) > 0; });
}

std::vector<std::string> InputRecorder::held() {
  std::vector<std::string> names;
  const unsigned state = readPointer(display_).state;
  for (int button = 1; button <= 3; ++button) {
    if (state & (Button1Mask << (button - 1))) names.push_back(fmt::format("button {}", button));
  }
  char keys[32] = {};
  XQueryKeymap(display_, keys);
  for (unsigned code = 0; code < 256; ++code) {
    if (keys[code / 8] >> (code % 8) & 1) names.push_back(keyName(display_, code));
  }
  if (state & LockMask) names.emplace_back("Lock");
  return names;
}

std::string InputRecorder::pointer() {
  const PointerState pointer = readPointer(display_);
  return fmt::format("{},{}", pointer.x, pointer.y);
}

}  // namespace qel::test
