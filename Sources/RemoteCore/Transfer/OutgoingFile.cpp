#include "RemoteCore/Transfer/OutgoingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "Platform/Text.h"
#include "RemoteCore/Transfer/TransferError.h"
#include "RemoteCore/Transfer/TransferPayload.h"
#include "RemoteCore/Transport/MessageConnection.h"

namespace qel {
namespace {

constexpr auto connectionPollInterval = 3ms;
/// A cancel or a close is noticed within this time, however low the rate.
constexpr auto longestPause = 50ms;
constexpr auto connectionLost = "连接已断开，文件传输中断";

std::string lastComponent(const std::filesystem::path& url) {
  return repairUTF8((url.has_filename() ? url : url.parent_path()).filename().string());
}

}  // namespace

OutgoingFile::OutgoingFile(std::filesystem::path url, std::uint32_t id,
                           std::shared_ptr<TCPConnection> connection, std::size_t maxPendingBytes,
                           double maxBytesPerSecond)
    : url_(std::move(url)),
      id_(id),
      connection_(std::move(connection)),
      maxPendingBytes_(maxPendingBytes),
      maxBytesPerSecond_(maxBytesPerSecond),
      meter_(id, lastComponent(url_), TransferProgress::Direction::sending) {}

void OutgoingFile::open() {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  file_ = Descriptor(::open(url_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (!file_ || ::fstat(file_.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    throw TransferError("无法读取文件：" + meter_.name());
  }
  meter_.setTotal(status.st_size);
}

bool OutgoingFile::stream(const std::function<void(const TransferProgress&)>& onProgress) {
  sendMessage(*connection_, MessageType::fileBegin,
              TransferPayload::begin(id_, meter_.name(), meter_.total()));
  const auto started = Clock::now();
  Bytes buffer(TransferPayload::maxChunkBytes);
  while (meter_.remaining() > 0 && waitForRoom()) {
    sendChunk(buffer);
    pace(started);
    if (const auto now = Clock::now(); meter_.isDue(now)) onProgress(meter_.running(now));
  }
  if (sendEnd()) return true;
  sendCancel();
  return false;
}

void OutgoingFile::cancel() {
  const std::lock_guard lock(endMutex_);
  isCancelled_ = true;
}

void OutgoingFile::peerDidCancel() {
  isCancelledByPeer_ = true;
  cancel();
}

/// False when cancelled.
bool OutgoingFile::waitForRoom() const {
  while (!isCancelled_) {
    if (connection_->isClosed()) throw TransferError(connectionLost);
    if (connection_->pendingBytes() <= maxPendingBytes_) return true;
    std::this_thread::sleep_for(connectionPollInterval);
  }
  return false;
}

void OutgoingFile::sendChunk(Bytes& buffer) {
  // Never more than was announced, even if the file has grown since.
  const auto wanted = std::min<std::uint64_t>(buffer.size(), meter_.remaining());
  const auto count = TEMP_FAILURE_RETRY(::read(file_.get(), buffer.data(), wanted));
  if (count <= 0) {
    const auto reason =
        count < 0 ? "读取文件失败：" + errorText(errno) : "源文件在发送过程中变短，传输已中止";
    sendCancel();
    throw TransferError(reason);
  }
  sendMessage(*connection_, MessageType::fileChunk,
              TransferPayload::chunk(id_, ByteSpan(buffer).first(count)));
  meter_.add(count);
}

void OutgoingFile::pace(Instant started) const {
  const double ahead = meter_.done() / maxBytesPerSecond_ - toSeconds(Clock::now() - started);
  std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, toSeconds(longestPause))));
}

/// False when cancelled.
bool OutgoingFile::sendEnd() {
  const auto wasWritten = std::make_shared<std::atomic<bool>>(false);
  {
    const std::lock_guard lock(endMutex_);
    if (isCancelled_) return false;
    connection_->send(MessageChannel::frame(MessageType::fileEnd, TransferPayload::end(id_)),
                      [wasWritten] { *wasWritten = true; });
  }
  while (!isCancelledByPeer_) {
    // Asked first, so that a close just after the write is no failure.
    const bool isClosed = connection_->isClosed();
    if (*wasWritten) return true;
    if (isClosed) throw TransferError(connectionLost);
    std::this_thread::sleep_for(connectionPollInterval);
  }
  return false;
}

void OutgoingFile::sendCancel() const {
  sendMessage(*connection_, MessageType::fileCancel, TransferPayload::end(id_));
}

}  // namespace qel
