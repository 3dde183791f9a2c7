#include "Platform/Descriptor.h"

#include <unistd.h>

#include <cstring>

namespace qel {

bool Descriptor::close() {
  return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0;
}

std::string errorText(int errorNumber) {
  char buffer[256];
  return strerror_r(errorNumber, buffer, sizeof buffer);
}

}  // namespace qel
