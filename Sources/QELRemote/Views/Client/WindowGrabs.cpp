#include "QELRemote/Views/Client/WindowGrabs.h"

#include "Platform/ToolkitGrabs.h"

namespace qel {

WindowGrabs::~WindowGrabs() {
  watchdog_.wait([this] { lapse_.cancel(); });
  set(false, false);
}

void WindowGrabs::setWindow(QWindow* window) {
  set(false, false);
  window_ = window;
}

void WindowGrabs::set(bool keyboard, bool mouse) {
  if (!window_) return;
  if (!lapse_.isActive()) keyboard = mouse = false;
  if (keyboard != keyboard_) keyboard_ = window_->setKeyboardGrabEnabled(keyboard) && keyboard;
  if (mouse != mouse_) mouse_ = window_->setMouseGrabEnabled(mouse) && mouse;
}

void WindowGrabs::renew(Duration lifetime) {
  lapse_ = watchdog_.postAfter(lifetime, [this] {
    breakToolkitGrabs();
    catchUp_ = mainQueue().postAfter(0s, [this] { set(false, false); });
  });
}

}  // namespace qel
