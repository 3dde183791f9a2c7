#include "Platform/Linux/Capture/MonitorReader.h"

#include "Platform/Linux/XConnection.h"

namespace qel {
namespace {

bool isScreenPlainRGB(Display* display) {
  const int screen = DefaultScreen(display);
  return DefaultDepth(display, screen) == 24 && DefaultVisual(display, screen)->red_mask == 0xff0000;
}

}  // namespace

MonitorReader::MonitorReader(Display* display, Area monitor)
    : display_(display),
      image_(display, monitor.size()),
      windows_(display),
      changes_(display),
      compositor_(display),
      scene_(monitor, {}, {}) {}

void MonitorReader::handleEvents() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(display_)) {
      wereMonitorsRearranged_ = true;
    } else if (windows_.handle(event) || compositor_.handle(event)) {
      // A new wallpaper, or a window that comes, goes or moves beneath ours, need not draw anything.
      hasChanged_ |= !scene_.ours.empty();
    } else {
      hasChanged_ |= changes_.changesPicture(event, scene_);
    }
  }
}

const PixelBuffer* MonitorReader::read() {
  bool wasRead = readScene();
  handleEvents();
  if (windows_.isOutOfDate()) {
    // A window moved meanwhile. If it was ours it may be in the picture, so read again with the desktop held
    // still.
    const ServerGrab grab(display_);
    handleEvents();
    wasRead = readScene();
  }
  return wasRead ? &image_.pixels() : nullptr;
}

bool MonitorReader::readScene() {
  if (windows_.isOutOfDate() || trail_.isOver(Clock::now())) updateScene();
  changes_.rearm();
  hasChanged_ = false;

  if (scene_.ours.empty() && isScreenPlainRGB(display_))
    return image_.read(DefaultRootWindow(display_), scene_.monitor.x, scene_.monitor.y);
  if (!painter_) painter_.emplace(display_, scene_.monitor.size());
  return image_.read(painter_->paint(scene_, compositor_), 0, 0);
}

void MonitorReader::updateScene() {
  const std::vector<TopLevel> windows = windows_.read();
  std::vector<Area> hidden;
  for (const TopLevel& window : windows) {
    if (window.isOurs) hidden.push_back(window.area);
  }

  const Instant now = Clock::now();
  if (trail_.isOver(now)) trail_.clear();
  trail_.follow(hidden, now);
  if (!compositor_.isRunning()) trail_.clear();
  hidden.push_back(trail_.area());

  scene_ = Scene(scene_.monitor, hidden, windows);
  changes_.watch(scene_);
}

}  // namespace qel
