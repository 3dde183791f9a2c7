#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Queue.h"
#include "RemoteCore/Transport/TCPConnection.h"
#include "RemoteCore/Wire/TransferProgress.h"

namespace qel {

class OutgoingFile;

/// Sends files over a connection, one after another. Make it with std::make_shared; usable from any thread.
class FileSender : public std::enable_shared_from_this<FileSender> {
 public:
  /// Queues the file and returns at once.
  void send(const std::filesystem::path& url, std::uint32_t id, std::shared_ptr<TCPConnection> connection,
            std::size_t maxPendingBytes, double maxBytesPerSecond);

  /// Stops a queued or running transfer, unless its end message is already on its way.
  void cancel(std::uint32_t id);

  /// The peer has discarded the file. A small one has left before that news can arrive, so a transfer that
  /// was recently reported as complete gets a failed record after all.
  void peerDidCancel(std::uint32_t id);

  /// The peer has taken this id for a file of its own, so a cancel no longer speaks of our completed one.
  void forgetCompleted(std::uint32_t id);

  // Set before the first `send`; called on the sender's queue, except that `peerDidCancel` reports on its
  // caller's.
  std::function<void(const TransferProgress&)> onProgress;
  std::function<void(const std::string& name)> onFinished;
  std::function<void(const std::string& reason)> onFailed;

 private:
  void run(const std::shared_ptr<OutgoingFile>& file);
  void transmit(OutgoingFile& file);
  bool complete(OutgoingFile& file);
  void forEachUnfinished(std::uint32_t id, void (OutgoingFile::*action)());
  void report(const TransferProgress& progress) const;

  SerialQueue queue_{"qel.file.sender"};

  std::mutex unfinishedMutex_;
  std::vector<std::shared_ptr<OutgoingFile>> unfinished_;

  /// Also held while a completion is reported, so that a retraction can neither miss nor overtake it.
  std::mutex retractionsMutex_;
  /// For each of the newest completed transfers, the record that takes the completion back.
  std::deque<TransferProgress> retractions_;
};

}  // namespace qel
