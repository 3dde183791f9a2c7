#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "RemoteCore/Wire/TransferProgress.h"

namespace qel::selfTest {

/// A temporary file of random bytes to send. Dropping it deletes it, and whatever was received of it.
class TestFile {
 public:
  /// Throws std::runtime_error.
  TestFile(const std::string& prefix, std::uint64_t size);
  TestFile(const TestFile&) = delete;
  ~TestFile();

  const std::filesystem::path& path() const { return path_; }
  std::string name() const { return path_.filename(); }
  std::uint64_t size() const { return size_; }

  bool hasArrived(const TransferProgress& progress) const;
  /// Of the file with this name in the receive folder.
  std::optional<std::uint64_t> receivedSize() const;
  /// Deletes every file in the receive folder that is named like this one, and counts them.
  int removeReceived() const;

 private:
  std::filesystem::path path_;
  std::uint64_t size_;
};

}  // namespace qel::selfTest
