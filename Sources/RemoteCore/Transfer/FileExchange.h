#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "RemoteCore/Transfer/FileReceiver.h"
#include "RemoteCore/Transfer/FileSender.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"
#include "RemoteCore/Transfer/TransferPayload.h"
#include "RemoteCore/Transport/TCPConnection.h"
#include "RemoteCore/Wire/Message.h"

namespace qel {

/// Files in both directions over the file connection: everything that host and controller do alike.
///
/// A service keeps one for its whole life. It opens, verifies and closes the connection itself, and passes
/// the messages in. Usable from any thread; only `waitUntilIdle` blocks.
class FileExchange : public std::enable_shared_from_this<FileExchange> {
 public:
  /// All but the last are required. They are called on any thread, so they hold the service weakly.
  struct Reports {
    /// A line for the service's log: every outcome, and every file that the peer announces.
    std::function<void(const std::string&)> log;
    /// A line for the delegate alone, which stays off standard output.
    std::function<void(const std::string&)> logToDelegate;
    std::function<void(const TransferProgress&)> progress;
    /// Whether the log gives the size of an announced file, as the host's does.
    bool logsSizes = false;
  };

  static std::shared_ptr<FileExchange> create(Reports reports,
                                              std::filesystem::path destination = defaultTransferDirectory());

  /// Uses this connection from now on, in place of any other. Its reading is paused while the disk is behind.
  void attach(std::shared_ptr<TCPConnection> connection);
  /// Lets go of the connection and deletes every partial file. Outgoing files fail once it is closed.
  void detach();

  /// Acts on a file message of the attached connection, and ignores every other type.
  void handle(const Message& message);

  /// False, with nothing logged, when no open connection is attached.
  bool sendFile(const std::filesystem::path& url);
  /// Stops the transfer with this id, whichever its direction, and tells the peer.
  void cancelTransfer(std::uint32_t id);

  /// For quitting: after `detach`, blocks until the partial files are gone. False when `limit` passes first.
  bool waitUntilIdle(Duration limit) const { return receiver_->waitUntilIdle(limit); }

  /// The host's setting. While it is false, each announced file is refused and the refusal logged.
  std::atomic<bool> allowsIncomingFiles = true;

 private:
  FileExchange(Reports reports, std::filesystem::path destination);
  void connectReports();
  void handleBegin(const TransferPayload::Begin& begin);
  void sendCancel(std::uint32_t id);
  void setDiskIsBehind(bool isBehind);
  std::shared_ptr<TCPConnection> connection();

  const Reports reports_;
  const std::shared_ptr<FileSender> sender_;
  const std::shared_ptr<FileReceiver> receiver_;
  std::atomic<std::uint32_t> transferCounter_;

  std::mutex mutex_;  // Guards what follows.
  std::shared_ptr<TCPConnection> connection_;
  bool diskIsBehind_ = false;
};

}  // namespace qel
