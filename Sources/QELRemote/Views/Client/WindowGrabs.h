#pragma once

#include <QPointer>
#include <QWindow>

namespace qel {

/// Keeps the window manager's own shortcuts and mouse bindings away from a window.
class WindowGrabs {
 public:
  WindowGrabs() = default;
  WindowGrabs(const WindowGrabs&) = delete;
  ~WindowGrabs() { set(false, false); }

  void setWindow(QWindow* window) {
    set(false, false);
    window_ = window;
  }

  /// A grab that someone else holds just now is tried again by the next call.
  void set(bool keyboard, bool mouse) {
    if (!window_) return;
    if (keyboard != keyboard_) keyboard_ = window_->setKeyboardGrabEnabled(keyboard) && keyboard;
    if (mouse != mouse_) mouse_ = window_->setMouseGrabEnabled(mouse) && mouse;
  }

  bool holdsMouse() const { return mouse_; }

 private:
  QPointer<QWindow> window_;
  bool keyboard_ = false;
  bool mouse_ = false;
};

}  // namespace qel
