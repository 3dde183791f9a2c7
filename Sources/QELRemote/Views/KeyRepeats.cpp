#include "QELRemote/Views/KeyRepeats.h"

#include <QCoreApplication>

namespace qel {

void KeyRepeats::watch() {
  static KeyRepeats* const filter = [] {
    auto* created = new KeyRepeats;
    QCoreApplication::instance()->installEventFilter(created);
    return created;
  }();
  Q_UNUSED(filter);
}

bool KeyRepeats::eventFilter(QObject* /*watched*/, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (key.isAutoRepeat()) return false;
  const std::pair stroke(key.nativeScanCode(), key.timestamp());
  if (type == QEvent::KeyRelease) {
    lastRelease_ = stroke;
    return false;
  }
  if (stroke != lastRelease_) return false;
  // Taking over the shortcut's test hands the press on as a plain key, which is what a repeat is.
  event->accept();
  return true;
}

}  // namespace qel
