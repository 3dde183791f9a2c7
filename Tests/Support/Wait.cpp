/*
 * Pumps the Qt event loop, testing the condition before each round, so one that already holds
 * succeeds even with a zero limit.
 */
#include "Support/Wait.h"

#include <QCoreApplication>
#include <QTimer>

namespace qel::test {

bool waitUntil(const std::function<bool()>& condition, Duration limit) {
  // Wakes the loop for conditions that no event announces.
  QTimer tick;
  tick.start(5ms);
  for (const auto deadline = Clock::now() + limit; !condition();) {
    if (Clock::now() >= deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Outside exec(), processEvents leaves deleteLater() objects alive, so their deletion is
    // forced here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void runFor(Duration duration) {
  static_cast<void>(waitUntil([] { return false; }, duration));
}

}  // namespace qel::test
