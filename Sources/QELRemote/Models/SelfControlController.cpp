/*
 * Takes over the real mouse and sends its events to a host that shares this machine's main
 * display. Starting checks the conditions, installs a keyboard listener and the mouse grab, then
 * hides the main window; the existence of the grab is what counts as being active. Mouse events
 * are turned into fractions of the display and passed to the sender. Stopping releases what the
 * host still holds, drops both hooks and brings the window back. Callbacks don't stop directly but
 * queue the stop on the main queue.
 */
#include "QELRemote/Models/SelfControlController.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "Platform/Pointer.h"
#include "RemoteCore/Input/InputInjector.h"
#include "RemoteCore/Media/Permissions.h"

namespace qel {
namespace {

constexpr ModifierFlags exitModifiers = modifier::control | modifier::command;
constexpr int maxTapFailures = 3;
constexpr QSize panelSize(384, 44);
constexpr int panelMargin = 12;

QWindow* findMainWindow() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && window->title() == "QEL 远程") return window;
  }
  // Without a visible window of that exact title the focused one is taken; this can be null, which
  // start() refuses.
  return QGuiApplication::focusWindow();
}

}  // namespace

SelfControlController& SelfControlController::shared() {
  static auto* const controller = new SelfControlController(ClientViewModel::shared());
  return *controller;
}

SelfControlController::SelfControlController(ClientViewModel& model) : model_(model) {
  sender_.setReceiver([this](const RemoteInputEvent& event) { model_.sendInput(event); });
  connect(&model_, &ClientViewModel::stateChanged, this, [this] {
    if (isActive() && !model_.isConnected()) stopSoon();
  });
  connect(&model_, &ClientViewModel::displaysChanged, this, [this] {
    // If the main monitor can't be found the last bounds stay, as positionOnDisplay divides by
    // their size.
    if (isActive()) bounds_ = mainMonitor().value_or(bounds_);
  });
}

QRect SelfControlController::panelFrame() const {
  const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
  // With an available area 1440 wide starting at 0, the panel's left edge is at 1440 - 384 - 12 =
  // 1044.
  return {visible.topLeft() + QPoint(visible.width() - panelSize.width() - panelMargin, panelMargin),
          panelSize};
}

bool SelfControlController::start() {
  if (isActive()) return true;
  if (!model_.isConnected()) return refuse("请先连接主机，再开启本机自控");
  if (!model_.isLocalConnection()) return refuse("本机自控仅用于连接这台 Mac 的主机");
  if (!Permissions::hasAccessibility()) {
    return refuse("请先授权辅助功能，再开启本机自控", Permissions::openAccessibilitySettings);
  }
  if (!Permissions::hasScreenRecording()) {
    return refuse("请先授权屏幕录制，再开启本机自控", Permissions::openScreenRecordingSettings);
  }
  if (!sharesMainDisplay()) return refuse("本机自控仅支持主机主显示器");
  QWindow* window = findMainWindow();
  if (!window) return refuse("未找到主窗口");
  if (window->windowStates().testFlag(Qt::WindowFullScreen)) return refuse("请先退出全屏，再开启本机自控");
  // Comes after the other conditions because it takes the mouse. The window is hidden only once
  // this has succeeded, so a refusal leaves it on the screen.
  if (!installTap())
    return refuse("无法创建鼠标监听：请确认辅助功能授权", Permissions::openAccessibilitySettings);

  tapFailures_ = 0;
  mainWindow_ = window;
  window->hide();
  Q_EMIT isActiveChanged();
  return true;
}

void SelfControlController::stop() {
  if (!isActive()) return;
  // Otherwise a stop still in the queue could end a session started after this one.
  pendingStop_.cancel();
  sender_.releaseButtons();
  sender_.sendFlags(currentModifierFlags() & modifier::capsLock, false);
  // Must precede the signal: isActive() reads this pointer, and listeners would still see the old
  // state.
  mouse_.reset();
  keyboard_.reset();
  Q_EMIT isActiveChanged();
  // The QPointer turns null if the window was destroyed while it was hidden.
  if (!mainWindow_) return;
  mainWindow_->setVisible(true);
  mainWindow_->raise();
  mainWindow_->requestActivate();
}

// The constant false lets start() show the reason and return in one statement.
bool SelfControlController::refuse(const QString& reason, void (*openSettings)()) {
  model_.showToast(reason);
  if (openSettings) openSettings();
  return false;
}

bool SelfControlController::sharesMainDisplay() const {
  const auto display = model_.activeDisplay();
  return display && display->isMain;
}

bool SelfControlController::installTap() {
  const auto monitor = mainMonitor();
  // The way out must be there before the mouse is taken.
  auto keyboard =
      EventTap::start(EventTap::Mode::listen, std::bind_front(&SelfControlController::handleKey, this));
  if (!monitor || !keyboard) return false;
  mouse_ = MouseGrab::start({.onEvent = std::bind_front(&SelfControlController::handleMouse, this),
                             .onDisabled = [this] { handleDisabled(); }});
  // The listener is still a local here, so a failed grab lets it go again and leaves the
  // controller inactive.
  if (!mouse_) return false;
  keyboard->swallowShortcut(keyCode::q, exitModifiers);
  keyboard_ = std::move(keyboard);
  bounds_ = *monitor;
  return true;
}

// The grab's own callbacks must not drop it.
void SelfControlController::stopSoon(const QString& toast) {
  // The first request wins, and the toast of a later one is dropped. Even with a delay of 0 the
  // stop runs from the queue, after the calling callback has returned.
  if (pendingStop_.isActive()) return;
  pendingStop_ = mainQueue().postAfter(0s, [this, toast] {
    if (!toast.isEmpty()) model_.showToast(toast);
    stop();
  });
}

void SelfControlController::handleKey(const InputEvent& event) {
  // The host posts its input on this same machine, so events with the injection tag are passed
  // over; only other key presses can end the session.
  if (event.type != InputEvent::Type::keyDown || event.marker == InputInjector::injectedEventTag) return;
  if (event.keyCode == keyCode::q && modifier::holdsAll(event.flags, exitModifiers)) stopSoon();
}

void SelfControlController::handleMouse(const InputEvent& event) {
  // Tested on every mouse event, so a switch to another display ends the session at the next one.
  if (!sharesMainDisplay()) return stopSoon("共享显示器已变化，已退出本机自控");
  using enum InputEvent::Type;
  const Point position = positionOnDisplay(event.location);
  if (event.type == moved || event.type == dragged) return sender_.sendMove(position, false);

  // Clicks and scrolls depend on this order: the held-back move, the modifiers, then the exact
  // position without thinning, and only then the action itself.
  sender_.flushMove();
  sender_.sendFlags(event.flags, true);
  sender_.sendMove(position, true);
  if (event.type == scroll) {
    sender_.sendScroll(event.scrollX, event.scrollY);
  } else {
    sender_.sendButton(event.button, event.type == buttonDown, event.clickCount, event.flags);
  }
  // The host holds real keys for the flags, and no key event will tell it that the user has let go.
  if (!sender_.holdsButtons()) sender_.sendFlags(event.flags & modifier::capsLock, false);
}

void SelfControlController::handleDisabled() {
  // Only start() resets the count, so failures add up over a session: the first two switch the
  // grab on again, the third ends it.
  if (++tapFailures_ < maxTapFailures) {
    mouse_->enable();
  } else {
    stopSoon();
  }
}

Point SelfControlController::positionOnDisplay(Point location) {
  const Point inside{std::clamp<double>(location.x, bounds_.x, bounds_.x + bounds_.width),
                     std::clamp<double>(location.y, bounds_.y, bounds_.y + bounds_.height)};
  // Or the mouse would wander unseen across the next monitor, and have to be brought all the way back.
  if (inside != location) mouse_->warp(inside);
  // Both edges are included: with bounds from 0 to 1440, x = 360 gives 0.25, and x = 1500 is first
  // clamped to 1440 and gives 1.
  return {(inside.x - bounds_.x) / bounds_.width, (inside.y - bounds_.y) / bounds_.height};
}

}  // namespace qel
