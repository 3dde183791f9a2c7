#include "QELRemote/Views/Client/InputCaptureView.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>

#include "Platform/Pointer.h"

namespace qel {
namespace {

MouseButton buttonOf(const QMouseEvent& event) {
  if (event.button() == Qt::LeftButton) return MouseButton::left;
  return event.button() == Qt::RightButton ? MouseButton::right : MouseButton::other;
}

// By the angle even for a touchpad: on X, the pixel delta is in units of the driver's choosing.
QPointF scrollPixels(const QWheelEvent& event) {
  // Qt turns the wheel sideways while Alt is held; the host's programs will see to that themselves.
  const QPoint angle =
      event.modifiers() & Qt::AltModifier ? event.angleDelta().transposed() : event.angleDelta();
  return QPointF(angle) * scrollPixelsPerNotch / QWheelEvent::DefaultDeltasPerStep;
}

bool isInPopup(const QQuickItem* item) {
  while (item && !item->inherits("QQuickOverlay")) item = item->parentItem();
  return item != nullptr;
}

}  // namespace

InputCaptureView::InputCaptureView() {
  setAcceptedMouseButtons(Qt::AllButtons);
  setAcceptHoverEvents(true);
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &InputCaptureView::updateActive);
  connect(this, &InputCaptureView::mouseActivity, this, &InputCaptureView::renewGrabs);
  connect(&keys_, &KeyMonitor::keyActivity, this, &InputCaptureView::renewGrabs);
  connect(&keys_, &KeyMonitor::disconnectHotkey, this, &InputCaptureView::disconnectHotkey);
  connect(&keys_, &KeyMonitor::escapePressed, this, &InputCaptureView::escapePressed);
  connect(&keys_, &KeyMonitor::keyboardCaptureChanged, this, [this](bool captured) {
    if (captured) forceActiveFocus();
    refresh();
    Q_EMIT keyboardCaptureChanged(captured);
  });
}

InputCaptureView::~InputCaptureView() {
  // The base class gives up the focus as it goes, when nothing of this one is left to hear of it.
  disconnect(focusObserver_);
  sender_.releaseRemoteInput();
}

void InputCaptureView::setModel(ClientViewModel* model) {
  if (model_) model_->disconnect(this);
  model_ = model;
  if (!model) return setOnEvent({});
  setOnEvent(std::bind_front(&ClientViewModel::sendInput, model));
  for (const auto changed : {&ClientViewModel::stateChanged, &ClientViewModel::videoFormatChanged,
                             &ClientViewModel::displaysChanged, &ClientViewModel::relativeMouseChanged}) {
    connect(model, changed, this, &InputCaptureView::followModel);
  }
  followModel();
}

void InputCaptureView::followModel() {
  const auto display = model_->activeDisplay();
  configure({.videoPixelSize = model_->videoSize(),
             .displayPixelWidth = display ? static_cast<double>(display->pixelWidth) : 0,
             .relativeMode = model_->relativeMouse(),
             .connected = model_->isConnected(),
             .hostIsLocal = model_->isLocalConnection()});
}

void InputCaptureView::configure(const Configuration& configuration) {
  const Configuration old = std::exchange(configuration_, configuration);
  const bool modeChanged = old.relativeMode != configuration.relativeMode;
  if (modeChanged || (old.connected && !configuration.connected)) sender_.releaseRemoteInput();
  if (modeChanged) {
    cursorPoint_ = boundingRect().center();
    warpToCenter();
  }
  if (configuration.hostIsLocal && !echoes_) echoes_.emplace();
  refresh();
}

void InputCaptureView::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange) attach(data.window);
}

void InputCaptureView::geometryChange(const QRectF& geometry, const QRectF& old) {
  QQuickItem::geometryChange(geometry, old);
  refresh();
}

void InputCaptureView::attach(QQuickWindow* window) {
  disconnect(focusObserver_);
  grabs_.setWindow(window);
  if (!window) return updateActive();
  focusObserver_ =
      connect(window, &QQuickWindow::activeFocusItemChanged, this, &InputCaptureView::updateActive);
  // Later, when the view has its size. With the focus here, no text field keeps an input method switched on.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (this->window() && !isInPopup(this->window()->activeFocusItem())) forceActiveFocus();
        updateActive();
      },
      Qt::QueuedConnection);
}

void InputCaptureView::updateActive() {
  const bool active =
      window() && window() == QGuiApplication::focusWindow() && !isInPopup(window()->activeFocusItem());
  if (std::exchange(active_, active) == active) return;
  keys_.setActive(active);
  if (active) {
    sender_.resetFlags();
  } else {
    sender_.releaseRemoteInput();
  }
  if (configuration_.relativeMode) warpToCenter();
  refresh();
}

// Brings the cursor and the grabs into line with the state.
void InputCaptureView::refresh() {
  const bool showsBadge = isEngaged() && (configuration_.relativeMode || normalised(cursorPoint_));
  if (std::exchange(showsBadge_, showsBadge) != showsBadge) {
    showsBadge ? setCursor(Qt::BlankCursor) : unsetCursor();
  }
  Q_EMIT cursorChanged();
  updateGrabs();
}

void InputCaptureView::renewGrabs() {
  grabs_.renew(configuration_.grabLifetime);
  updateGrabs();
}

void InputCaptureView::updateGrabs() {
  // Only while the pointer is here: a window manager can't move or resize a window without the keyboard.
  const bool keyboard = isEngaged() && keys_.keyboardCaptureEnabled();
  // It also claims clicks with Alt or Super. Letting go during a drag could lose the release of the button.
  const bool mouse = (keyboard && (keys_.flags() & (modifier::option | modifier::command))) ||
                     (grabs_.holdsMouse() && sender_.holdsButtons());
  grabs_.set(keyboard, mouse);
}

QRectF InputCaptureView::videoRect() const {
  if (configuration_.videoPixelSize.isEmpty()) return boundingRect();
  QRectF fitted({}, configuration_.videoPixelSize.scaled(size(), Qt::KeepAspectRatio));
  fitted.moveCenter(boundingRect().center());
  return fitted;
}

std::optional<Point> InputCaptureView::normalised(QPointF point) const {
  const QRectF picture = videoRect();
  if (!picture.contains(point)) return std::nullopt;
  return Point{(point.x() - picture.x()) / picture.width(), (point.y() - picture.y()) / picture.height()};
}

void InputCaptureView::hoverEnterEvent(QHoverEvent* event) {
  Q_EMIT mouseActivity();
  mouseInside_ = true;
  cursorPoint_ = event->position();
  if (configuration_.relativeMode) {
    warpToCenter();
  } else if (active_) {
    sender_.sendFlags(keys_.flagsOf(*event), false);
    if (const auto position = normalised(cursorPoint_)) sender_.sendMove(*position, true);
  }
  refresh();
}

void InputCaptureView::hoverLeaveEvent(QHoverEvent*) {
  sender_.flushMove();
  mouseInside_ = false;
  refresh();
}

void InputCaptureView::hoverMoveEvent(QHoverEvent* event) {
  // Qt repeats the last position with every frame that it draws.
  if (event->position() != cursorPoint_) handleMove(*event);
}

void InputCaptureView::handleMove(const QSinglePointEvent& event) {
  Q_EMIT mouseActivity();
  cursorPoint_ = event.position();
  if (!active_) return;
  if (configuration_.relativeMode) {
    sendRelativeMove();
  } else if (const auto position = normalised(cursorPoint_)) {
    sender_.sendFlags(keys_.flagsOf(event), false);
    sender_.sendMove(*position, false);
  } else {
    sender_.flushMove();
  }
  refresh();
}

void InputCaptureView::mousePressEvent(QMouseEvent* event) {
  Q_EMIT mouseActivity();
  forceActiveFocus(Qt::MouseFocusReason);
  const MouseButton button = buttonOf(*event);
  if (isEcho({.type = InputEvent::Type::buttonDown, .button = button}) || !aim(*event)) return;
  const int count = clicks_.press(button, {event->position().x(), event->position().y()},
                                  std::chrono::milliseconds(event->timestamp()));
  sender_.sendButton(button, true, count, keys_.flagsOf(*event));
  refresh();
}

void InputCaptureView::mouseReleaseEvent(QMouseEvent* event) {
  const MouseButton button = buttonOf(*event);
  if (isEcho({.type = InputEvent::Type::buttonUp, .button = button})) return;
  sender_.sendButton(button, false, clicks_.release(button), keys_.flagsOf(*event));
  refresh();
}

// Also when something takes the mouse in the middle of a drag, so that the release will never come.
void InputCaptureView::mouseUngrabEvent() {
  if (sender_.holdsButtons()) sender_.releaseButtons();
  refresh();
}

void InputCaptureView::wheelEvent(QWheelEvent* event) {
  Q_EMIT mouseActivity();
  const QPointF pixels = scrollPixels(*event);
  if (isEcho(
          {.type = InputEvent::Type::scroll, .scrollX = qRound(pixels.x()), .scrollY = qRound(pixels.y())}))
    return;
  if (active_ && aim(*event)) sender_.sendScroll(pixels.x(), pixels.y());
}

// Brings the host's modifiers and pointer up to date for a press or a scroll. False beside the picture.
bool InputCaptureView::aim(const QSinglePointEvent& event) {
  cursorPoint_ = event.position();
  const auto position = normalised(cursorPoint_);
  if (!position && !configuration_.relativeMode) return false;
  sender_.sendFlags(keys_.flagsOf(event), true);
  if (!configuration_.relativeMode) {
    sender_.sendMove(*position, true);
  } else if (active_) {
    sendRelativeMove();
  }
  return true;
}

// An event's own position is of no use here: it may be from before our last warp or after it.
void InputCaptureView::sendRelativeMove() {
  const Point center = centerOnDesktop();
  const auto location = exchangePointerLocation(center);
  const auto anchor = std::exchange(anchor_, center);
  const double width = configuration_.displayPixelWidth > 0 ? configuration_.displayPixelWidth
                                                            : configuration_.videoPixelSize.width();
  if (!location || !anchor || videoRect().isEmpty()) return;
  const double scale = width / (videoRect().width() * window()->devicePixelRatio());
  sender_.sendRelativeMove((location->x - anchor->x) * scale, (location->y - anchor->y) * scale);
}

Point InputCaptureView::centerOnDesktop() const {
  // Qt scales its coordinates about the corner of each screen.
  const QPointF corner = window()->screen()->geometry().topLeft();
  const QPoint pixel =
      (corner + (mapToGlobal(boundingRect().center()) - corner) * window()->devicePixelRatio()).toPoint();
  return {static_cast<double>(pixel.x()), static_cast<double>(pixel.y())};
}

void InputCaptureView::warpToCenter() {
  anchor_ = active_ ? std::optional(centerOnDesktop()) : std::nullopt;
  if (anchor_) warpPointer(*anchor_);
}

}  // namespace qel
