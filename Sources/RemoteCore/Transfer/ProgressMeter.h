#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Clock.h"
#include "RemoteCore/Wire/TransferProgress.h"

namespace qel {

/// Counts the bytes of one transfer and makes its progress records.
class ProgressMeter {
 public:
  ProgressMeter(std::uint32_t id, std::string name, TransferProgress::Direction direction);

  const std::string& name() const { return identity_.fileName; }
  std::uint64_t total() const { return total_; }
  std::uint64_t done() const { return done_; }
  std::uint64_t remaining() const { return total_ - done_; }

  void setTotal(std::uint64_t bytes) { total_ = bytes; }
  void add(std::uint64_t bytes) { done_ += bytes; }

  /// Whether there has been no running record yet, or none for a tenth of a second.
  bool isDue(Instant now) const;
  /// Its rate is that since the previous running record.
  TransferProgress running(Instant now);
  TransferProgress finished(Instant now);
  TransferProgress failed() const;

 private:
  double fraction() const;

  TransferProgress identity_;
  std::uint64_t total_ = 0;
  std::uint64_t done_ = 0;
  std::optional<Instant> reportedAt_;
  std::uint64_t doneAtReport_ = 0;
};

}  // namespace qel
