#pragma once

#include <QKeyEvent>
#include <QQuickItem>

#include "Platform/KeyTranslator.h"
#include "QELRemote/Models/InputSender.h"

namespace qel {

/// Sees the keys of a view's window before shortcuts and focus moves do, and sends them to the host, except
/// for the stage's own hotkeys.
class KeyMonitor : public QObject {
  Q_OBJECT

 public:
  /// `isEcho` tells of an event that the host posted itself.
  KeyMonitor(const QQuickItem& view, InputSender& sender, std::function<bool(const InputEvent&)> isEcho);

  /// While the view is not active, every key passes.
  void setActive(bool active);
  bool keyboardCaptureEnabled() const { return keyboardCaptureEnabled_; }
  /// The modifiers that the last key left in force.
  ModifierFlags flags() const { return flags_; }
  ModifierFlags flagsOf(const QInputEvent& pointerEvent);

 Q_SIGNALS:
  /// For each of the user's keys, once `flags()` has followed it.
  void keyActivity();
  void keyboardCaptureChanged(bool captured);
  void disconnectHotkey();
  void escapePressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// True when the key is taken.
  bool handleKeyEvent(const QKeyEvent& event);
  void handleKeyDown(const InputEvent& key, bool repeated);
  void toggleCapture();

  const QQuickItem& view_;
  InputSender& sender_;
  const std::function<bool(const InputEvent&)> isEcho_;
  KeyTranslator translator_;
  ModifierFlags flags_ = 0;
  /// The last release of a key that the host did not hold, and its time.
  std::optional<std::pair<KeyCode, quint64>> strayRelease_;
  bool active_ = false;
  bool keyboardCaptureEnabled_ = true;
};

}  // namespace qel
