#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrender.h>

#include "Platform/Linux/Capture/Compositor.h"
#include "Platform/Linux/Capture/Scene.h"
#include "Platform/Linux/Capture/XResource.h"

namespace qel {

/// Paints, on the server, a copy of a monitor as it would look without our windows. It relies on the
/// top-level windows being redirected, so that each keeps the pixels that others cover.
class ScenePainter {
 public:
  ScenePainter(Display* display, PixelSize monitorSize);

  /// The result has 24 bits a pixel, whatever the screen has.
  Pixmap paint(const Scene& scene, const Compositor& compositor);

 private:
  using OwnedPicture = XResource<XRenderFreePicture>;
  using OwnedRegion = XResource<XFixesDestroyRegion>;

  const Visual* rootVisual() const;
  OwnedPicture pictureOf(Drawable drawable, const Visual* visual) const;
  OwnedRegion regionOf(const std::vector<Area>& areas) const;
  void chooseBackground(const Compositor& compositor);
  void paintWindow(const TopLevel& window, const Area& monitor, XserverRegion clip);
  /// `from` is where `source` lies on the root; only its part inside `clip` is painted.
  void copy(int operation, Picture source, const Area& from, const Area& monitor, XserverRegion clip);

  Display* display_;
  Area root_;
  XResource<XFreePixmap> canvas_;
  OwnedPicture canvasPicture_;
  OwnedPicture screen_;
  XResource<XDestroyWindow> background_;
  OwnedPicture backgroundPicture_;
};

}  // namespace qel
