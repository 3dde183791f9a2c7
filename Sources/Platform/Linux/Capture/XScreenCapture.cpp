#include <algorithm>
#include <stdexcept>

#include "Platform/FramePacer.h"
#include "Platform/Linux/Capture/MonitorReader.h"
#include "Platform/Linux/Video/PictureConverter.h"
#include "Platform/Linux/XConnection.h"
#include "Platform/ScreenCapture.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace qel {
namespace {

constexpr const char* neededExtensions[] = {"MIT-SHM", "DAMAGE", "Composite", "RENDER", "XFIXES"};

constexpr const char* desktopLost = "与桌面的连接已断开";
constexpr const char* displayLost = "共享的显示器已断开";
constexpr const char* screenUnreadable = "无法读取屏幕内容";

/// Gives each top-level window a pixmap of its own, for as long as the connection is open.
void redirectWindows(XConnection& connection) {
  XCompositeRedirectSubwindows(connection.display(), connection.root(), CompositeRedirectAutomatic);
  connection.sync();
}

class XScreenCapture final : public ScreenCapture, public std::enable_shared_from_this<XScreenCapture> {
 public:
  XScreenCapture(SerialQueue queue, Configuration configuration, Callbacks callbacks)
      : queue_(std::move(queue)),
        configuration_(configuration),
        callbacks_(std::move(callbacks)),
        pacer_(configuration.minimumFrameInterval) {}

  void start() {
    if (!connection_) throw std::runtime_error(desktopLost);
    XSelectInput(connection_->display(), connection_->root(),
                 StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
    redirectWindows(*connection_);
    findMonitor();
    readable_ = queue_.whenReadable(connection_->descriptor(), weakly(this, [this] { run(); }));
    runAfter(0s);
  }

 private:
  void runAfter(Duration delay) {
    timer_ = queue_.postAfter(delay, weakly(this, [this] { run(); }));
  }

  void run() {
    try {
      step();
    } catch (const std::runtime_error& error) {
      readable_.cancel();
      timer_.cancel();
      changeTimer_.cancel();
      callbacks_.onStopped(error.what());
    }
  }

  void step() {
    catchUp();
    if (!reader_->hasChanged()) return;
    if (Clock::now() >= pacer_.earliestFrame()) {
      capture();
      // Events that Xlib has read meanwhile won't make the descriptor readable.
      catchUp();
    }
    if (reader_->hasChanged() && !timer_.isActive()) runAfter(pacer_.earliestFrame() - Clock::now());
  }

  void catchUp() {
    reader_->handleEvents();
    if (connection_->isLost()) throw std::runtime_error(desktopLost);
    if (reader_->wereMonitorsRearranged()) findMonitor();
  }

  void findMonitor() {
    const auto monitors = connection_->monitors();
    const auto found = std::ranges::find(monitors, configuration_.displayID, &Monitor::id);
    if (found == monitors.end()) throw std::runtime_error(displayLost);
    reader_.emplace(connection_->display(), Area{found->x, found->y, found->width, found->height});
  }

  void capture() {
    const Instant now = Clock::now();
    pacer_.countFrame(now);
    const PixelBuffer* screen = reader_->read();
    // The next `catchUp` deals with these.
    if (connection_->isLost() || reader_->wereMonitorsRearranged()) return;
    if (!screen) throw std::runtime_error(screenUnreadable);
    if (const auto due = reader_->nextChange())
      changeTimer_ = queue_.postAfter(*due - Clock::now(), weakly(this, [this] { run(); }));

    PixelBufferRef picture = converter_.convert(*screen, configuration_.size);
    // Programs redraw what is there already, and moving a window of ours uncovers what we showed all along.
    if (newest_ && picture->hasSamePixelsAs(*newest_)) return;
    newest_ = picture;
    callbacks_.onFrame(std::move(picture), now);
  }

  const SerialQueue queue_;
  const Configuration configuration_;
  const Callbacks callbacks_;
  const std::unique_ptr<XConnection> connection_ = XConnection::open();
  std::optional<MonitorReader> reader_;
  FramePacer pacer_;
  PictureConverter converter_;
  PixelBufferRef newest_;
  QueueSource readable_;
  QueueSource timer_;
  QueueSource changeTimer_;
};

}  // namespace

bool ScreenCapture::isAvailable() {
  const auto connection = XConnection::open();
  const auto isPresent = [&](const char* name) { return connection->hasExtension(name); };
  if (!connection || !std::ranges::all_of(neededExtensions, isPresent)) return false;

  // Rootless Xwayland has every extension, but no pixels in its root window.
  XImage* const sample = XGetImage(connection->display(), connection->root(), 0, 0, 1, 1, AllPlanes, ZPixmap);
  if (!sample) return false;
  XDestroyImage(sample);
  return true;
}

std::shared_ptr<void> ScreenCapture::standBy() {
  std::shared_ptr connection = XConnection::open();
  if (connection && connection->hasExtension("Composite")) redirectWindows(*connection);
  return connection;
}

std::shared_ptr<ScreenCapture> ScreenCapture::start(const SerialQueue& queue, Configuration configuration,
                                                    Callbacks callbacks) {
  const auto capture = std::make_shared<XScreenCapture>(queue, configuration, std::move(callbacks));
  capture->start();
  return capture;
}

}  // namespace qel
