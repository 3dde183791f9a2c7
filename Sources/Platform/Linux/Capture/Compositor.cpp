#include "Platform/Linux/Capture/Compositor.h"

#include <X11/extensions/Xfixes.h>
#include <fmt/format.h>

#include "Platform/Linux/XProperty.h"

namespace qel {
namespace {

int selectionEventType(Display* display) {
  int firstEvent = 0, firstError = 0;
  XFixesQueryExtension(display, &firstEvent, &firstError);
  return firstEvent + XFixesSelectionNotify;
}

}  // namespace

Compositor::Compositor(Display* display)
    : display_(display),
      selection_(XInternAtom(display, fmt::format("_NET_WM_CM_S{}", DefaultScreen(display)).c_str(), False)),
      wallpaperAtom_(XInternAtom(display, "_XROOTPMAP_ID", False)),
      selectionEventType_(selectionEventType(display)) {
  XFixesSelectSelectionInput(display, DefaultRootWindow(display), selection_,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  refresh();
}

bool Compositor::handle(const XEvent& event) {
  const bool isNewWallpaper = event.type == PropertyNotify && event.xproperty.atom == wallpaperAtom_;
  if (!isNewWallpaper && event.type != selectionEventType_) return false;
  refresh();
  return true;
}

void Compositor::refresh() {
  isRunning_ = XGetSelectionOwner(display_, selection_) != None;
  const auto published = numbersProperty(display_, DefaultRootWindow(display_), wallpaperAtom_, 1);
  wallpaper_ = published.empty() ? None : published.front();
}

}  // namespace qel
