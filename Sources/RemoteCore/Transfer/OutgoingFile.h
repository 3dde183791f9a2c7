#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Descriptor.h"
#include "RemoteCore/Transfer/ProgressMeter.h"
#include "RemoteCore/Transport/TCPConnection.h"

namespace qel {

/// One file on its way to the peer. Only the two cancels may come from other threads.
class OutgoingFile {
 public:
  OutgoingFile(std::filesystem::path url, std::uint32_t id, std::shared_ptr<TCPConnection> connection,
               std::size_t maxPendingBytes, double maxBytesPerSecond);

  std::uint32_t id() const { return id_; }
  ProgressMeter& meter() { return meter_; }

  /// Opens the file and gives the meter its size. Throws TransferError.
  void open();
  /// Blocks until the whole file has left the connection (true) or is cancelled (false). Throws
  /// TransferError. Unless the file is complete, the peer has been told to discard it.
  bool stream(const std::function<void(const TransferProgress&)>& onProgress);

  void cancel();
  /// Unlike our own cancel, this one counts even after the end message.
  void peerDidCancel();
  bool isCancelledByPeer() const { return isCancelledByPeer_; }

 private:
  bool waitForRoom() const;
  void sendChunk(Bytes& buffer);
  void pace(Instant started) const;
  bool sendEnd();
  void sendCancel() const;

  const std::filesystem::path url_;
  const std::uint32_t id_;
  const std::shared_ptr<TCPConnection> connection_;
  const std::size_t maxPendingBytes_;
  const double maxBytesPerSecond_;
  Descriptor file_;
  ProgressMeter meter_;

  /// Orders a cancel and the end message: either the end is never sent, or it is queued before `cancel`
  /// returns.
  std::mutex endMutex_;
  std::atomic<bool> isCancelled_ = false;
  std::atomic<bool> isCancelledByPeer_ = false;
};

}  // namespace qel
