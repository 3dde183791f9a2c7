#include "RemoteCore/Host/HostReporter.h"

#include <cstdio>

namespace qel {

void HostReporter::setDelegate(std::weak_ptr<HostServiceDelegate> delegate) {
  const std::lock_guard guard(lock_);
  delegate_ = std::move(delegate);
}

void HostReporter::log(const std::string& line) {
  std::printf("[HOST] %s\n", line.c_str());
  tell(&HostServiceDelegate::didLog, line);
}

std::shared_ptr<HostServiceDelegate> HostReporter::delegate() const {
  const std::lock_guard guard(lock_);
  return delegate_.lock();
}

}  // namespace qel
