#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "QELRemote/Views/KeyRepeats.h"

namespace qel::test {
namespace {

/// Whether a shortcut would be kept from this stroke of Q.
bool isTakenAsRepeat(quint32 scanCode, quint64 time, bool markedAsRepeat = false) {
  QObject target;
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Q, Qt::ControlModifier, scanCode, 0, 0, "q",
                     markedAsRepeat);
  override.setTimestamp(time);
  override.ignore();
  return QCoreApplication::sendEvent(&target, &override) && override.isAccepted();
}

void release(quint32 scanCode, quint64 time, bool markedAsRepeat = false) {
  QObject target;
  QKeyEvent event(QEvent::KeyRelease, Qt::Key_Q, Qt::ControlModifier, scanCode, 0, 0, "q", markedAsRepeat);
  event.setTimestamp(time);
  QCoreApplication::sendEvent(&target, &event);
}

TEST(KeyRepeats, APressThatSharesItsReleasesTimeIsARepeatThatQtMissed) {
  KeyRepeats::watch();
  KeyRepeats::watch();
  EXPECT_FALSE(isTakenAsRepeat(24, 1000)) << "a first stroke";

  release(24, 1660);
  EXPECT_TRUE(isTakenAsRepeat(24, 1660));
  EXPECT_FALSE(isTakenAsRepeat(25, 1660)) << "another key";

  release(24, 1700, true);
  EXPECT_FALSE(isTakenAsRepeat(24, 1700, true)) << "one that Qt marked is Qt's to handle";

  release(24, 2000);
  EXPECT_FALSE(isTakenAsRepeat(24, 2500)) << "let go, and pressed again later";
}

}  // namespace
}  // namespace qel::test
