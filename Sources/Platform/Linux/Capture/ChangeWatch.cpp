#include "Platform/Linux/Capture/ChangeWatch.h"

namespace qel {
namespace {

int damageEventType(Display* display) {
  int firstEvent = 0, firstError = 0;
  XDamageQueryExtension(display, &firstEvent, &firstError);
  return firstEvent + XDamageNotify;
}

}  // namespace

ChangeWatch::ChangeWatch(Display* display)
    : display_(display), eventType_(damageEventType(display)), root_(watchOf(DefaultRootWindow(display))) {}

ChangeWatch::Watch ChangeWatch::watchOf(Window window) const {
  return {display_, XDamageCreate(display_, window, XDamageReportDeltaRectangles)};
}

void ChangeWatch::watch(const Scene& scene) {
  windows_.clear();
  for (const TopLevel& window : scene.others) windows_.emplace(window.id, watchOf(window.id));
}

void ChangeWatch::rearm() {
  rearmedAt_ = NextRequest(display_);
  XDamageSubtract(display_, root_, None, None);
  for (const auto& [window, watch] : windows_) XDamageSubtract(display_, watch, None, None);
}

bool ChangeWatch::changesPicture(const XEvent& event, const Scene& scene) const {
  if (event.type != eventType_ || event.xany.serial < rearmedAt_) return false;
  const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
  const Area area{damage.geometry.x + damage.area.x, damage.geometry.y + damage.area.y, damage.area.width,
                  damage.area.height};
  if (damage.damage != root_) return scene.touchesOurs(area);

  const Area onMonitor = area.clippedTo(scene.monitor);
  const auto coversIt = [&](const Area& own) { return own.contains(onMonitor); };
  return !onMonitor.isEmpty() && std::ranges::none_of(scene.ours, coversIt);
}

}  // namespace qel
