#include "RemoteCore/Transfer/FileReceiver.h"

#include <utility>

#include "RemoteCore/Transfer/IncomingFile.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"
#include "RemoteCore/Transfer/TransferError.h"
#include "RemoteCore/Transfer/TransferPayload.h"

namespace qel {
namespace {

constexpr std::ptrdiff_t behindAboveBytes = 4 << 20;
constexpr std::ptrdiff_t caughtUpBelowBytes = 1 << 20;
/// What queued work costs besides its data, so that a flood of empty messages is a backlog too.
constexpr std::ptrdiff_t overheadBytes = 256;

}  // namespace

FileReceiver::FileReceiver(std::filesystem::path destination) : destination_(std::move(destination)) {}

FileReceiver::~FileReceiver() = default;

void FileReceiver::begin(std::uint32_t id, std::string name, std::uint64_t size) {
  const auto bytes = name.size();
  enqueue(bytes, [this, id, name = std::move(name), size] { open(id, safeFileName(name), size); });
}

void FileReceiver::chunk(std::uint32_t id, ByteSpan data) {
  enqueue(data.size(), [this, id, copy = toBytes(data)] {
    withFile(id, [&](IncomingFile& file) {
      file.append(copy);
      if (const auto now = Clock::now(); file.meter().isDue(now)) report(file.meter().running(now));
    });
  });
}

void FileReceiver::end(std::uint32_t id) {
  enqueue(0, [this, id] {
    withFile(id, [&](IncomingFile& file) {
      file.complete();
      report(file.meter().finished(Clock::now()));
      if (onCompleted) onCompleted(file.meter().name(), file.url());
      incoming_.erase(id);
    });
  });
}

void FileReceiver::cancel(std::uint32_t id) {
  enqueue(0, [this, id] {
    if (incoming_.contains(id)) report(discard(id));
  });
}

void FileReceiver::cancelAll() {
  enqueue(0, [this] {
    while (!incoming_.empty()) report(discard(incoming_.begin()->first));
  });
}

bool FileReceiver::waitUntilIdle(Duration limit) const {
  return queue_.waitUntilIdle(limit);
}

void FileReceiver::enqueue(std::size_t bytes, Work work) {
  const auto cost = static_cast<std::ptrdiff_t>(bytes) + overheadBytes;
  changeBacklog(cost);
  queue_.post(weakly(this, [this, cost, work = std::move(work)] {
    work();
    changeBacklog(-cost);
  }));
}

void FileReceiver::changeBacklog(std::ptrdiff_t bytes) {
  const std::lock_guard lock(backlogMutex_);
  backlogBytes_ += bytes;
  const bool isBehind = backlogBytes_ > (isBehind_ ? caughtUpBelowBytes : behindAboveBytes);
  if (std::exchange(isBehind_, isBehind) != isBehind && onBacklog) onBacklog(isBehind);
}

void FileReceiver::open(std::uint32_t id, const std::string& safeName, std::uint64_t size) {
  if (size > TransferPayload::maxFileBytes) return reportFailure(id, tooLargeReason(safeName));
  if (incoming_.size() >= maxConcurrentFiles) return reportFailure(id, "同时接收的文件过多，请稍后重试");

  // An earlier file of this id goes first, which frees its name.
  incoming_[id] = std::make_unique<IncomingFile>(id, safeName, size);
  withFile(id, [this](IncomingFile& file) {
    file.create(destination_);
    report(file.meter().running(Clock::now()));
  });
}

/// Runs a step of an open transfer, and ends the transfer when the step fails.
void FileReceiver::withFile(std::uint32_t id, const std::function<void(IncomingFile&)>& step) {
  const auto found = incoming_.find(id);
  if (found == incoming_.end()) return;
  try {
    step(*found->second);
  } catch (const TransferError& error) {
    const auto record = discard(id);
    reportFailure(id, error.what());
    report(record);
  }
}

/// Deletes the file, and returns the record that says so.
TransferProgress FileReceiver::discard(std::uint32_t id) {
  return incoming_.extract(id).mapped()->meter().failed();
}

void FileReceiver::report(const TransferProgress& progress) const {
  if (onProgress) onProgress(progress);
}

void FileReceiver::reportFailure(std::uint32_t id, const std::string& reason) const {
  if (onFailed) onFailed(id, reason);
}

}  // namespace qel
