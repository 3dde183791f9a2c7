#include "Platform/Linux/MainLoop.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "Platform/Linux/EventLoop.h"

namespace qel {

void attachMainQueueToQt() {
  const auto& loop = EventLoop::main();
  loop->adoptCurrentThread();
  auto* notifier =
      new QSocketNotifier(loop->descriptor(), QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] { EventLoop::main()->runReady(0); });
}

}  // namespace qel
