#include "Platform/Displays.h"

#include "Platform/Linux/XConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace qel {

std::vector<Monitor> listMonitors() {
  const auto connection = XConnection::open();
  return connection ? connection->monitors() : std::vector<Monitor>();
}

std::optional<Monitor> mainMonitor() {
  for (auto& monitor : listMonitors()) {
    if (monitor.isMain) return monitor;
  }
  return std::nullopt;
}

class MonitorWatch::Listener : public std::enable_shared_from_this<Listener> {
 public:
  explicit Listener(Work onChange) : onChange_(std::move(onChange)) {}

  void start() {
    if (!connection_) return;
    // Monitors set by hand show only as a ConfigureNotify on the root; real outputs report through RandR.
    XSelectInput(connection_->display(), connection_->root(), StructureNotifyMask);
    if (connection_->hasExtension("RANDR")) {
      XRRSelectInput(connection_->display(), connection_->root(),
                     RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    known_ = connection_->monitors();
    queue_.post(weakly(this, [this] {
      readable_ = queue_.whenReadable(connection_->descriptor(), weakly(this, [this] { readEvents(); }));
      readEvents();
    }));
  }

 private:
  void readEvents() {
    while (discardEvents()) {
      auto monitors = connection_->monitors();
      if (monitors == known_) continue;
      known_ = std::move(monitors);
      mainQueue().post(weakly(this, [this] { onChange_(); }));
    }
    if (connection_->isLost()) readable_.cancel();
  }

  bool discardEvents() {
    bool any = false;
    for (XEvent event; XPending(connection_->display()) > 0; any = true) {
      XNextEvent(connection_->display(), &event);
    }
    return any;
  }

  const Work onChange_;
  const SerialQueue queue_{"qel.displays"};
  const std::unique_ptr<XConnection> connection_ = XConnection::open();
  std::vector<Monitor> known_;
  QueueSource readable_;
};

MonitorWatch::MonitorWatch(Work onChange) : listener_(std::make_shared<Listener>(std::move(onChange))) {
  listener_->start();
}

}  // namespace qel
