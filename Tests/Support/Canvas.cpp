#include "Support/Canvas.h"

#include <unistd.h>

#include <cstdlib>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qel::test {

Canvas::Canvas(int x, int y, int width, int height, std::uint32_t color, Owner owner)
    : connection_(XConnection::open()) {
  Display* display = connection_->display();
  XSetWindowAttributes attributes{.background_pixel = color, .override_redirect = True};
  window_ = XCreateWindow(display, connection_->root(), x, y, width, height, 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
  if (owner == Owner::thisProgram) {
    const long process = getpid();
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&process), 1);
  }
  XMapRaised(display, window_);
  connection_->sync();
}

void Canvas::fill(std::uint32_t color) {
  // As the background, so that the server restores it wherever the window is uncovered.
  XSetWindowBackground(connection_->display(), window_, color);
  XClearWindow(connection_->display(), window_);
  connection_->sync();
}

void Canvas::fill(int x, int y, int width, int height, std::uint32_t color) {
  Display* display = connection_->display();
  const GC context = DefaultGC(display, DefaultScreen(display));
  XSetForeground(display, context, color);
  XFillRectangle(display, window_, context, x, y, width, height);
  connection_->sync();
}

void Canvas::moveTo(int x, int y) {
  XMoveWindow(connection_->display(), window_, x, y);
  connection_->sync();
}

bool isNear(std::uint32_t color, std::uint32_t expected, int tolerance) {
  for (const int shift : {0, 8, 16}) {
    const auto channel = [shift](std::uint32_t rgb) { return static_cast<int>(rgb >> shift & 0xff); };
    if (std::abs(channel(color) - channel(expected)) > tolerance) return false;
  }
  return true;
}

}  // namespace qel::test
