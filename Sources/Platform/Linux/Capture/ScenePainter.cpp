#include "Platform/Linux/Capture/ScenePainter.h"

#include <X11/extensions/Xcomposite.h>

namespace qel {
namespace {

Area rootArea(Display* display) {
  XWindowAttributes root{};
  XGetWindowAttributes(display, DefaultRootWindow(display), &root);
  return {0, 0, root.width, root.height};
}

/// The root's background can't be read where a window covers it. A window that borrows it can, and this one
/// lies exactly two screens above the screen, where a wallpaper repeats and nobody sees it or its shadow.
Window makeBackgroundWindow(Display* display, const Area& root) {
  XSetWindowAttributes attributes{.override_redirect = True};
  const Window window =
      XCreateWindow(display, DefaultRootWindow(display), 0, -2 * root.height, root.width, root.height, 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
  XMapWindow(display, window);
  return window;
}

}  // namespace

ScenePainter::ScenePainter(Display* display, PixelSize monitorSize)
    : display_(display),
      root_(rootArea(display)),
      canvas_(display,
              XCreatePixmap(display, DefaultRootWindow(display), monitorSize.width, monitorSize.height, 24)),
      canvasPicture_(display,
                     XRenderCreatePicture(display, canvas_,
                                          XRenderFindStandardFormat(display, PictStandardRGB24), 0, nullptr)),
      screen_(pictureOf(DefaultRootWindow(display), rootVisual())),
      background_(display, makeBackgroundWindow(display, root_)),
      backgroundPicture_(pictureOf(background_, rootVisual())) {}

Pixmap ScenePainter::paint(const Scene& scene, const Compositor& compositor) {
  copy(PictOpSrc, screen_, root_, scene.monitor, None);
  const OwnedRegion ours = regionOf(scene.ours);
  // The background may have been changed since the last frame.
  chooseBackground(compositor);
  for (const Area& own : scene.ours)
    XClearArea(display_, background_, own.x, own.y, own.width, own.height, False);
  copy(PictOpSrc, backgroundPicture_, root_, scene.monitor, ours);
  for (const TopLevel& window : scene.others) paintWindow(window, scene.monitor, ours);
  return canvas_;
}

/// While a compositing manager runs, the server paints the root's background nowhere, not even for a
/// borrower.
void ScenePainter::chooseBackground(const Compositor& compositor) {
  // This stays if the wallpaper is missing, or its pixmap long gone.
  XSetWindowBackground(display_, background_, BlackPixel(display_, DefaultScreen(display_)));
  const Pixmap wallpaper = compositor.isRunning() ? compositor.wallpaper() : ParentRelative;
  if (wallpaper != None) XSetWindowBackgroundPixmap(display_, background_, wallpaper);
}

void ScenePainter::paintWindow(const TopLevel& window, const Area& monitor, XserverRegion clip) {
  const OwnedRegion shape(display_, XFixesCreateRegionFromWindow(display_, window.id, WindowRegionBounding));
  XFixesTranslateRegion(display_, shape, window.area.x + window.border, window.area.y + window.border);
  XFixesIntersectRegion(display_, shape, shape, clip);
  // Unlike the window itself, its pixmap includes the border.
  const XResource<XFreePixmap> pixels(display_, XCompositeNameWindowPixmap(display_, window.id));
  copy(PictOpOver, pictureOf(pixels, window.visual), window.area, monitor, shape);
}

void ScenePainter::copy(int operation, Picture source, const Area& from, const Area& monitor,
                        XserverRegion clip) {
  const Area part = from.clippedTo(monitor);
  if (part.isEmpty()) return;
  XFixesSetPictureClipRegion(display_, canvasPicture_, -monitor.x, -monitor.y, clip);
  XRenderComposite(display_, operation, source, None, canvasPicture_, part.x - from.x, part.y - from.y, 0, 0,
                   part.x - monitor.x, part.y - monitor.y, part.width, part.height);
}

const Visual* ScenePainter::rootVisual() const {
  return DefaultVisual(display_, DefaultScreen(display_));
}

ScenePainter::OwnedPicture ScenePainter::pictureOf(Drawable drawable, const Visual* visual) const {
  const XRenderPictFormat* format = XRenderFindVisualFormat(display_, visual);
  if (!format) return {};
  const XRenderPictureAttributes attributes{.subwindow_mode = IncludeInferiors};
  return {display_, XRenderCreatePicture(display_, drawable, format, CPSubwindowMode, &attributes)};
}

ScenePainter::OwnedRegion ScenePainter::regionOf(const std::vector<Area>& areas) const {
  std::vector<XRectangle> rectangles;
  for (const Area& area : areas) {
    rectangles.push_back({static_cast<short>(area.x), static_cast<short>(area.y),
                          static_cast<unsigned short>(area.width), static_cast<unsigned short>(area.height)});
  }
  return {display_, XFixesCreateRegion(display_, rectangles.data(), static_cast<int>(rectangles.size()))};
}

}  // namespace qel
