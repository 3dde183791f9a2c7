// Preloaded into the program, this caps its socket buffers as a stock Debian kernel does. The kernel's own
// limit is one for the whole machine, and not a benchmark's to change.
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" int setsockopt(int socket, int level, int name, const void* value, socklen_t length) noexcept {
  static constexpr int limit = 212'992;
  const bool isBufferSize = level == SOL_SOCKET && (name == SO_RCVBUF || name == SO_SNDBUF);
  if (isBufferSize && *static_cast<const int*>(value) > limit) value = &limit;
  return static_cast<int>(syscall(SYS_setsockopt, socket, level, name, value, length));
}
