#include <fmt/format.h>

#include <QApplication>
#include <csignal>
#include <cstdio>

#include "Platform/Computer.h"
#include "Platform/Linux/MainLoop.h"
#include "Platform/Linux/XConnection.h"
#include "Platform/Program.h"
#include "Platform/Reopening.h"
#include "Platform/TerminationRequests.h"
#include "QELRemote/AppDelegate.h"
#include "QELRemote/EncoderBench.h"
#include "QELRemote/SelfTest/SelfTest.h"

namespace qel {
namespace {

int runEncoderBench() {
  EncoderBenchmark::run(1920, 1080, 120);
  EncoderBenchmark::run(2560, 1440, 120);
  EncoderBenchmark::run(2704, 1756, 120);
  EncoderBenchmark::run(2704, 1756, 60);
  return EXIT_SUCCESS;
}

/// With `reopens`, a program that is already running shows its window in place of this one.
int runWindowed(const LaunchArguments& arguments, bool reopens) {
  std::optional<AppDelegate> delegate;
  const Reopening reopening([&] {
    if (delegate) delegate->showWindow();
  });
  if (reopens && reopening.handOver()) return EXIT_SUCCESS;

  onTerminationRequest([] { QApplication::exit(); });
  delegate.emplace(arguments);
  return QApplication::exec();
}

int runOnDesktop(char* programName, const LaunchArguments& arguments, bool hasArguments) {
  const bool restarted = program::awaitPredecessor();
  // Qt would abort, after a page about its plug-ins.
  if (!XConnection::open()) throw std::runtime_error("cannot open the X11 display; check DISPLAY");

  // Qt otherwise waits 5 ms before it draws a new picture.
  qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
  // Qt sees none of our arguments, which it might take for its own options.
  char platformOption[] = "-platform", x11[] = "xcb";
  char* options[] = {programName, platformOption, x11, nullptr};
  int optionCount = 3;
  const QApplication application(optionCount, options);
  attachMainQueueToQt();

  if (arguments.mode == LaunchArguments::Mode::selfTest) return runSelfTest();
  return runWindowed(arguments, !hasArguments && !restarted);
}

int run(int argc, char** argv) try {
  const auto arguments = LaunchArguments::parse({argv + 1, argv + argc});
  if (arguments.mode == LaunchArguments::Mode::encoderBench) return runEncoderBench();
  return runOnDesktop(argv[0], arguments, argc > 1);
} catch (const std::runtime_error& error) {
  fmt::print(stderr, "qel-remote: {}\n", error.what());
  return EXIT_FAILURE;
}

}  // namespace
}  // namespace qel

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  qel::returnLargeBlocksWhenFreed();
  qel::endProcess(qel::run(argc, argv));
}
