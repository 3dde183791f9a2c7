#include "RemoteCore/Transfer/ProgressMeter.h"

#include <algorithm>

namespace qel {

using Direction = TransferProgress::Direction;

ProgressMeter::ProgressMeter(std::uint32_t id, std::string name, Direction direction)
    : identity_{.id = id, .fileName = std::move(name), .direction = direction} {}

bool ProgressMeter::isDue(Instant now) const {
  return !reportedAt_ || now - *reportedAt_ > 100ms;
}

TransferProgress ProgressMeter::running(Instant now) {
  auto record = identity_;
  record.fraction = fraction();
  if (reportedAt_)
    record.bytesPerSecond = (done_ - doneAtReport_) / std::max(toSeconds(now - *reportedAt_), 0.001);
  reportedAt_ = now;
  doneAtReport_ = done_;
  return record;
}

TransferProgress ProgressMeter::finished(Instant now) {
  auto record = identity_.direction == Direction::receiving ? running(now) : identity_;
  record.fraction = 1;
  record.finished = true;
  return record;
}

TransferProgress ProgressMeter::failed() const {
  auto record = identity_;
  // Nothing is left of a file that we failed to receive.
  if (record.direction == Direction::sending) record.fraction = fraction();
  record.failed = true;
  return record;
}

double ProgressMeter::fraction() const {
  return total_ == 0 ? 0 : static_cast<double>(done_) / total_;
}

}  // namespace qel
