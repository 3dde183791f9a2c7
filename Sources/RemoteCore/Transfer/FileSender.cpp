#include "RemoteCore/Transfer/FileSender.h"

#include <algorithm>

#include "RemoteCore/Transfer/OutgoingFile.h"
#include "RemoteCore/Transfer/TransferError.h"
#include "RemoteCore/Transfer/TransferPayload.h"

namespace qel {
namespace {

/// More small files than this hardly leave within one round trip.
constexpr std::size_t maxRetractions = 1024;

}  // namespace

void FileSender::send(const std::filesystem::path& url, std::uint32_t id,
                      std::shared_ptr<TCPConnection> connection, std::size_t maxPendingBytes,
                      double maxBytesPerSecond) {
  const auto file =
      std::make_shared<OutgoingFile>(url, id, std::move(connection), maxPendingBytes, maxBytesPerSecond);
  const std::lock_guard lock(mutex_);
  unfinished_.push_back(file);
  queue_.post(weakly(this, [this, file] { run(file); }));
}

void FileSender::cancel(std::uint32_t id) {
  const std::lock_guard lock(mutex_);
  for (const auto& file : unfinished_) {
    if (file->id() == id) file->cancel();
  }
}

void FileSender::peerDidCancel(std::uint32_t id) {
  std::unique_lock lock(mutex_);
  for (const auto& file : unfinished_) {
    if (file->id() == id) file->peerDidCancel();
  }
  const auto found = std::ranges::find(retractions_, id, &TransferProgress::id);
  if (found == retractions_.end()) return;
  const auto retraction = std::move(*found);
  retractions_.erase(found);
  lock.unlock();
  report(retraction);
}

void FileSender::forgetCompleted(std::uint32_t id) {
  const std::lock_guard lock(mutex_);
  std::erase_if(retractions_, [id](const auto& record) { return record.id == id; });
}

void FileSender::run(const std::shared_ptr<OutgoingFile>& file) {
  const bool isComplete = transmit(*file);

  std::unique_lock lock(mutex_);
  std::erase(unfinished_, file);
  if (!isComplete) return;
  if (file->isCancelledByPeer()) {
    lock.unlock();
    report(file->meter().failed());
    return;
  }
  retractions_.push_back(file->meter().failed());
  if (retractions_.size() > maxRetractions) retractions_.pop_front();
}

/// Sends the file and reports how that ended. True when it is complete.
bool FileSender::transmit(OutgoingFile& file) const {
  auto& meter = file.meter();
  try {
    file.open();
    if (meter.total() > TransferPayload::maxFileBytes) {
      if (onFailed) onFailed(tooLargeReason(meter.name()));
      return false;
    }
    if (file.stream([this](const auto& progress) { report(progress); })) {
      report(meter.finished(Clock::now()));
      if (onFinished) onFinished(meter.name());
      return true;
    }
  } catch (const TransferError& error) {
    if (onFailed) onFailed(error.what());
  }
  report(meter.failed());
  return false;
}

void FileSender::report(const TransferProgress& progress) const {
  if (onProgress) onProgress(progress);
}

}  // namespace qel
