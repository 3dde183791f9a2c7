#include "Support/Monitors.h"

#include "Platform/Linux/XConnection.h"

#include <X11/extensions/Xrandr.h>

namespace qel::test {

void placeMonitor(const std::string& name, int x, int y, int width, int height) {
  const auto connection = XConnection::open();
  Display* const display = connection->display();
  XRRMonitorInfo monitor{
      .name = XInternAtom(display, name.c_str(), False), .x = x, .y = y, .width = width, .height = height};
  const ServerGrab grab(display);
  XRRDeleteMonitor(display, connection->root(), monitor.name);
  XRRSetMonitor(display, connection->root(), &monitor);
  connection->sync();
}

}  // namespace qel::test
