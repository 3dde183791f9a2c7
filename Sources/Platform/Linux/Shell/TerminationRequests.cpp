#include "Platform/TerminationRequests.h"

#include <sys/eventfd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace qel {
namespace {

/// Never closed: a signal may come at any time until the process is gone.
std::atomic<int> requests = -1;

void noteRequest(int) {
  const int interruptedError = errno;
  eventfd_write(requests, 1);
  errno = interruptedError;
}

}  // namespace

void onTerminationRequest(Work quit) {
  requests = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (requests < 0) return;
  mainQueue()
      .whenReadable(requests,
                    [quit = std::move(quit)] {
                      if (eventfd_t count; eventfd_read(requests, &count) == 0) quit();
                    })
      .detach();

  struct sigaction action {};
  action.sa_handler = noteRequest;
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
  // A closed terminal is a request like the others, unless we were started so as to outlive it.
  if (std::signal(SIGHUP, SIG_IGN) != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
}

}  // namespace qel
