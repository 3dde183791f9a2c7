/*
 * Runs every selected test under one QApplication, refusing with status 2 unless
 * QEL_PRIVATE_DESKTOP is set.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <csignal>

#include "Platform/Computer.h"
#include "Platform/Linux/MainLoop.h"

int main(int argc, char** argv) {
  if (!std::getenv("QEL_PRIVATE_DESKTOP")) {
    std::fputs("Tests type, click and copy: run them through scripts/desktop.\n", stderr);
    return 2;
  }
  // Writing to a closed pipe or socket then fails with EPIPE instead of killing the run.
  std::signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  testing::InitGoogleMock(&argc, argv);
  QApplication application(argc, argv);
  qel::attachMainQueueToQt();
  qel::endProcess(RUN_ALL_TESTS());
}
