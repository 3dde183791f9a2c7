// Apart from the rest of the workspace, because Xlib's macros and Qt's names don't mix.

#include <unistd.h>

#include "Platform/Linux/XProperty.h"
#include "Platform/Workspace.h"

namespace qel::workspace {

void hideOtherApplications() {
  const auto connection = XConnection::open();
  if (!connection) return;
  Display* const display = connection->display();
  const Atom windows = XInternAtom(display, "_NET_CLIENT_LIST", False);
  const Atom owner = XInternAtom(display, "_NET_WM_PID", False);

  constexpr long windowLimit = 4096;
  for (const Window window : numbersProperty(display, connection->root(), windows, windowLimit)) {
    const bool ours = numbersProperty(display, window, owner, 1) == std::vector<long>{getpid()};
    if (!ours) XIconifyWindow(display, window, DefaultScreen(display));
  }
  connection->sync();
}

}  // namespace qel::workspace
