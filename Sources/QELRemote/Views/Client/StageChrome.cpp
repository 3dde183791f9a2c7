#include "QELRemote/Views/Client/StageChrome.h"

#include <QKeyEvent>

#include "QELRemote/Models/ClientUIState.h"
#include "QELRemote/Views/WindowStates.h"

namespace qel {

StageChrome::~StageChrome() {
  ClientUIState::shared().setHideHeader(false);
}

void StageChrome::setWindow(QWindow* window) {
  if (window_) {
    window_->removeEventFilter(this);
    window_->disconnect(this);
  }
  window_ = window;
  if (window_) {
    window_->installEventFilter(this);
    connect(window_, &QWindow::windowStateChanged, this, &StageChrome::followWindow);
  }
  followWindow();
}

// A session that ends in full screen brings the header back, and the next one takes it away again.
void StageChrome::setStageShown(bool shown) {
  stageShown_ = shown;
  ClientUIState::shared().setHideHeader(isFullscreen_ && shown);
  reveal();
}

void StageChrome::followWindow() {
  const bool fullscreen = window_ && window_->windowStates().testFlag(Qt::WindowFullScreen);
  if (std::exchange(isFullscreen_, fullscreen) == fullscreen) return;
  Q_EMIT fullscreenChanged();
  ClientUIState::shared().setHideHeader(fullscreen);
  reveal();
}

void StageChrome::toggleFullscreen() {
  WindowStates::toggle(window_, Qt::WindowFullScreen);
}

void StageChrome::mouseActivityDetected() {
  setShowChrome(true);
  const Instant now = Clock::now();
  if (!isFullscreen_ || (lastMouseActivity_ && now - *lastMouseActivity_ <= times_.restartEvery)) return;
  lastMouseActivity_ = now;
  scheduleChromeHide();
}

void StageChrome::reveal() {
  setShowChrome(true);
  scheduleChromeHide();
}

void StageChrome::setShowChrome(bool shown) {
  if (std::exchange(showChrome_, shown) != shown) Q_EMIT showChromeChanged();
}

void StageChrome::scheduleChromeHide() {
  hideChromeWorkItem_.cancel();
  if (!isFullscreen_ || !stageShown_) return;
  hideChromeWorkItem_ = mainQueue().postAfter(times_.hideAfter, [this] {
    if (popupOpen_) {
      scheduleChromeHide();
    } else {
      setShowChrome(false);
    }
  });
}

bool StageChrome::eventFilter(QObject*, QEvent* event) {
  const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (!isFullscreen_ || !isKey || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  // Accepting the override keeps an open sheet from taking the key as its shortcut.
  event->accept();
  if (event->type() == QEvent::KeyPress) toggleFullscreen();
  return true;
}

}  // namespace qel
