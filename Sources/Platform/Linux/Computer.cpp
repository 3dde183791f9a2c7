#include "Platform/Computer.h"

#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "Platform/Text.h"

namespace qel {

std::string computerName() {
  utsname system{};
  return uname(&system) == 0 ? repairUTF8(system.nodename) : "";
}

void returnLargeBlocksWhenFreed() {
  // A plane of a picture is larger than this, and an ordinary encoded frame smaller.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
  mallopt(M_TRIM_THRESHOLD, 2 << 20);
  // Every session brings new threads, and each further heap keeps leftovers of its own.
  mallopt(M_ARENA_MAX, 4);
}

void endProcess(int status) {
  std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
  // The leak check is one of the exit handlers that are skipped here.
  __lsan_do_leak_check();
#endif
  _exit(status);
}

}  // namespace qel
