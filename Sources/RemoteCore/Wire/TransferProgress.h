#pragma once

#include <cstdint>
#include <string>

namespace qel {

struct TransferProgress {
  enum class Direction { sending, receiving };

  /// Chosen by the sending side, so the two directions may use the same number.
  std::uint32_t id = 0;
  std::string fileName;
  double fraction = 0;
  double bytesPerSecond = 0;
  Direction direction = Direction::sending;
  bool finished = false;
  bool failed = false;

  bool operator==(const TransferProgress&) const = default;
};

}  // namespace qel
