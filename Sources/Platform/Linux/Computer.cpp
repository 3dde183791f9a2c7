#include "Platform/Computer.h"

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

void endProcess(int status) {
  std::fflush(nullptr);
#ifdef __SANITIZE_ADDRESS__
  // The leak check is one of the exit handlers that are skipped here.
  __lsan_do_leak_check();
#endif
  _exit(status);
}

}  // namespace qel
