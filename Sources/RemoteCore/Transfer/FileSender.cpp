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
  const std::lock_guard lock(unfinishedMutex_);
  unfinished_.push_back(file);
  queue_.post(weakly(this, [this, file] { run(file); }));
}

void FileSender::cancel(std::uint32_t id) {
  forEachUnfinished(id, &OutgoingFile::cancel);
}

void FileSender::peerDidCancel(std::uint32_t id) {
  forEachUnfinished(id, &OutgoingFile::peerDidCancel);
  const std::lock_guard lock(retractionsMutex_);
  const auto found = std::ranges::find(retractions_, id, &TransferProgress::id);
  if (found == retractions_.end()) return;
  report(*found);
  retractions_.erase(found);
}

void FileSender::forgetCompleted(std::uint32_t id) {
  const std::lock_guard lock(retractionsMutex_);
  std::erase_if(retractions_, [id](const auto& record) { return record.id == id; });
}

void FileSender::run(const std::shared_ptr<OutgoingFile>& file) {
  transmit(*file);
  const std::lock_guard lock(unfinishedMutex_);
  std::erase(unfinished_, file);
}

void FileSender::transmit(OutgoingFile& file) {
  try {
    file.open();
    if (file.meter().total() > TransferPayload::maxFileBytes) {
      if (onFailed) onFailed(tooLargeReason(file.meter().name()));
      return;
    }
    if (file.stream([this](const auto& progress) { report(progress); }) && complete(file)) return;
  } catch (const TransferError& error) {
    if (onFailed) onFailed(error.what());
  }
  report(file.meter().failed());
}

/// False when the peer has discarded the file in the meantime.
bool FileSender::complete(OutgoingFile& file) {
  const std::lock_guard lock(retractionsMutex_);
  if (file.isCancelledByPeer()) return false;
  report(file.meter().finished(Clock::now()));
  if (onFinished) onFinished(file.meter().name());
  retractions_.push_back(file.meter().failed());
  if (retractions_.size() > maxRetractions) retractions_.pop_front();
  return true;
}

void FileSender::forEachUnfinished(std::uint32_t id, void (OutgoingFile::*action)()) {
  const std::lock_guard lock(unfinishedMutex_);
  for (const auto& file : unfinished_) {
    if (file->id() == id) std::invoke(action, file);
  }
}

void FileSender::report(const TransferProgress& progress) const {
  if (onProgress) onProgress(progress);
}

}  // namespace qel
