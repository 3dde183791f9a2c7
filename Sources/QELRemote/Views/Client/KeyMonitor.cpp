#include "QELRemote/Views/Client/KeyMonitor.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include "Platform/ScreenReader.h"

namespace qel {
namespace {

bool isHotkey(const InputEvent& key, KeyCode code) {
  return key.type == InputEvent::Type::keyDown && key.keyCode == code &&
         modifier::holdsAll(key.flags, modifier::control | modifier::command);
}

bool belongsToScreenReader(ModifierFlags flags) {
  return modifier::holdsAll(flags, modifier::control | modifier::option) && screenReader::isRunning();
}

}  // namespace

KeyMonitor::KeyMonitor(const QQuickItem& view, InputSender& sender,
                       std::function<bool(const InputEvent&)> isEcho)
    : view_(view), sender_(sender), isEcho_(std::move(isEcho)) {
  QCoreApplication::instance()->installEventFilter(this);
}

void KeyMonitor::setActive(bool active) {
  active_ = active;
  flags_ = 0;
  translator_.restart();
}

ModifierFlags KeyMonitor::flagsOf(const QInputEvent& pointerEvent) {
  constexpr std::pair<Qt::KeyboardModifier, ModifierFlags> modifiers[] = {
      {Qt::ShiftModifier, modifier::shift},
      {Qt::ControlModifier, modifier::control},
      {Qt::AltModifier, modifier::option},
      {Qt::MetaModifier, modifier::command}};
  // The click that activates the window: Caps Lock may have changed elsewhere.
  if (!active_) translator_.restart();
  ModifierFlags flags = translator_.unreportedFlags();
  for (const auto& [held, flag] : modifiers) {
    if (pointerEvent.modifiers().testFlag(held)) flags |= flag;
  }
  return flags;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
    return false;
  if (!active_ || watched != view_.window()) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  // Accepting the override makes a shortcut of the menu bar arrive as a plain key.
  const bool taken = type == QEvent::ShortcutOverride
                         ? keyboardCaptureEnabled_ && !belongsToScreenReader(flagsOf(key))
                         : handleKeyEvent(key);
  if (taken) event->accept();
  return taken;
}

bool KeyMonitor::handleKeyEvent(const QKeyEvent& event) {
  const bool down = event.type() == QEvent::KeyPress;
  // X repeats a key as a release and a press.
  if (!down && event.isAutoRepeat()) return keyboardCaptureEnabled_;
  const auto key = translator_.translate(
      {event.nativeScanCode(), event.nativeVirtualKey(), event.nativeModifiers(), down});
  if (!key) return keyboardCaptureEnabled_;
  if (isEcho_(*key)) return true;
  flags_ = key->flags;
  Q_EMIT keyActivity();

  // What the host holds must be let go of, whoever the keys are for by now.
  if (!sender_.holds(key->keyCode) && belongsToScreenReader(key->flags)) return false;
  if (isHotkey(*key, keyCode::k)) {
    toggleCapture();
    return true;
  }
  if (!keyboardCaptureEnabled_) return false;
  // Qt fails to mark a repeat when its press is not there yet as it reads the release. The two share a time.
  const std::pair stroke(key->keyCode, event.timestamp());
  if (key->type == InputEvent::Type::keyDown) {
    handleKeyDown(*key, event.isAutoRepeat() || strayRelease_ == stroke);
  } else {
    if (!sender_.holds(key->keyCode)) strayRelease_ = stroke;
    sender_.sendKey(*key);
  }
  return true;
}

void KeyMonitor::handleKeyDown(const InputEvent& key, bool repeated) {
  // Its press was meant for something else: the Return that connected, the hotkey that ended self-control.
  if (repeated && !sender_.holds(key.keyCode)) return;
  if (isHotkey(key, keyCode::q)) {
    Q_EMIT disconnectHotkey();
  } else if (key.keyCode == keyCode::escape &&
             view_.window()->windowStates().testFlag(Qt::WindowFullScreen)) {
    Q_EMIT escapePressed();
  } else {
    sender_.sendKey(key);
  }
}

void KeyMonitor::toggleCapture() {
  keyboardCaptureEnabled_ = !keyboardCaptureEnabled_;
  if (!keyboardCaptureEnabled_) sender_.releaseRemoteInput();
  Q_EMIT keyboardCaptureChanged(keyboardCaptureEnabled_);
}

}  // namespace qel
