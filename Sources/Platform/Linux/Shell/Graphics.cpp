#include "Platform/Graphics.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>

namespace qel {
namespace {

bool hasGraphicsDevice() {
  return !QDir("/dev/dri").entryList({"renderD*"}, QDir::System).isEmpty() || QFile::exists("/dev/nvidiactl");
}

QString rendererName() {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) return {};
  return reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
}

}  // namespace

bool hasAcceleratedGraphics() {
  // Merely asking an emulated OpenGL for its name costs a hundred megabytes.
  if (!hasGraphicsDevice()) return false;
  // A device doesn't prove that this display uses it.
  const QString name = rendererName();
  return !name.isEmpty() &&
         !name.contains(QRegularExpression("llvmpipe|softpipe|swrast|Software Rasterizer"));
}

}  // namespace qel
