#include "Platform/ToolkitGrabs.h"

#include <xcb/xcb.h>

#include <QGuiApplication>

namespace qel {

void breakToolkitGrabs() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  // Only the connection that holds a grab can end it.
  xcb_ungrab_keyboard(x11->connection(), XCB_CURRENT_TIME);
  xcb_ungrab_pointer(x11->connection(), XCB_CURRENT_TIME);
  xcb_flush(x11->connection());
}

}  // namespace qel
