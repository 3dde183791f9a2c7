#pragma once

#include <string>
#include <utility>

namespace qel {

/// Owns a file descriptor.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    other.close();
    return *this;
  }
  ~Descriptor() { close(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  /// False, with errno set, when the system reports a failure; the descriptor is gone either way.
  bool close();

 private:
  int fd_ = -1;
};

/// The C library's text for an error number. Safe on any thread.
std::string errorText(int errorNumber);

}  // namespace qel
