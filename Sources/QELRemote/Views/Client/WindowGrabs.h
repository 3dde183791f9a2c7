#pragma once

#include <QPointer>
#include <QWindow>

#include "Platform/Queue.h"

namespace qel {

/// Keeps the window manager's own shortcuts and mouse bindings away from a window.
///
/// A grab also keeps a screen locker from locking and every other program from the keyboard. So it lapses
/// unless it is renewed, even when the main thread is stuck.
class WindowGrabs {
 public:
  WindowGrabs() = default;
  WindowGrabs(const WindowGrabs&) = delete;
  ~WindowGrabs();

  void setWindow(QWindow* window);
  /// A grab that someone else holds just now is tried again by the next call.
  void set(bool keyboard, bool mouse);
  /// Lets `set` grab for this long from now.
  void renew(Duration lifetime);

  bool holdsMouse() const { return mouse_; }

 private:
  QPointer<QWindow> window_;
  bool keyboard_ = false;
  bool mouse_ = false;
  const SerialQueue watchdog_{"qel.input.grabs"};
  QueueSource lapse_;
  /// Tells the toolkit of a lapse. Set on the watchdog's queue.
  QueueSource catchUp_;
};

}  // namespace qel
