#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Bytes.h"
#include "Platform/Queue.h"
#include "RemoteCore/Wire/TransferProgress.h"

namespace qel {

class IncomingFile;

/// Writes the peer's files into a folder, and deletes each one that does not arrive whole.
///
/// Make it with std::make_shared. Operations may be called from any thread; they return at once and are
/// carried out in order on the receiver's queue.
class FileReceiver : public std::enable_shared_from_this<FileReceiver> {
 public:
  static constexpr std::size_t maxConcurrentFiles = 8;

  explicit FileReceiver(std::filesystem::path destination);
  ~FileReceiver();

  void begin(std::uint32_t id, std::string name, std::uint64_t size);
  void chunk(std::uint32_t id, ByteSpan data);
  void end(std::uint32_t id);
  void cancel(std::uint32_t id);
  void cancelAll();

  /// Blocks until every earlier operation has been carried out. False when `limit` passes first.
  bool waitUntilIdle(Duration limit) const;

  // Set before the first operation; called on the receiver's queue.
  std::function<void(const TransferProgress&)> onProgress;
  std::function<void(const std::string& name, const std::filesystem::path& url)> onCompleted;
  std::function<void(std::uint32_t id, const std::string& reason)> onFailed;

  /// True when a few MiB wait for the disk, false once most of that is written. Called on any thread, never
  /// on two at once, and must not call the receiver.
  std::function<void(bool isBehind)> onBacklog;

 private:
  void enqueue(std::size_t bytes, Work work);
  void changeBacklog(std::ptrdiff_t bytes);
  void open(std::uint32_t id, const std::string& safeName, std::uint64_t size);
  void withFile(std::uint32_t id, const std::function<void(IncomingFile&)>& step);
  TransferProgress discard(std::uint32_t id);
  void report(const TransferProgress& progress) const;
  void reportFailure(std::uint32_t id, const std::string& reason) const;

  const std::filesystem::path destination_;

  std::mutex backlogMutex_;
  std::ptrdiff_t backlogBytes_ = 0;
  bool isBehind_ = false;

  SerialQueue queue_{"qel.file.receiver"};
  std::map<std::uint32_t, std::unique_ptr<IncomingFile>> incoming_;  // Owned by the queue.
};

}  // namespace qel
