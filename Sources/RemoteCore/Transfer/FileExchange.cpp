#include "RemoteCore/Transfer/FileExchange.h"

#include <fmt/format.h>

#include <random>

#include "RemoteCore/Transport/MessageConnection.h"

namespace qel {
namespace {

constexpr std::size_t maxPendingBytes = 2 << 20;
constexpr double maxBytesPerSecond = 40 << 20;

/// A cancel names an id but no direction. Starting at random keeps the two sides' ids apart; should they meet
/// all the same, a cancel stops both files on both sides.
std::uint32_t randomFirstID() {
  std::random_device device;
  return std::uniform_int_distribution<std::uint32_t>(1, 0x7FFF'FFFF)(device);
}

}  // namespace

std::shared_ptr<FileExchange> FileExchange::create(Reports reports, std::filesystem::path destination) {
  std::shared_ptr<FileExchange> exchange(new FileExchange(std::move(reports), std::move(destination)));
  exchange->connectReports();
  return exchange;
}

FileExchange::FileExchange(Reports reports, std::filesystem::path destination)
    : reports_(std::move(reports)),
      sender_(std::make_shared<FileSender>()),
      receiver_(std::make_shared<FileReceiver>(std::move(destination))),
      transferCounter_(randomFirstID()) {}

void FileExchange::connectReports() {
  sender_->onProgress = reports_.progress;
  sender_->onFinished = [log = reports_.log](const std::string& name) { log("文件已发送：" + name); };
  sender_->onFailed = [log = reports_.log](const std::string& reason) { log("发送文件失败：" + reason); };

  receiver_->onProgress = reports_.progress;
  receiver_->onCompleted = [reports = reports_](const std::string& name, const std::filesystem::path& url) {
    reports.log("已接收文件：" + name);
    reports.logToDelegate(fmt::format("已接收文件 {}，保存在 {}", name, url.parent_path().string()));
  };
  receiver_->onFailed = weakly(this, [this](std::uint32_t id, const std::string& reason) {
    reports_.log("接收文件失败：" + reason);
    sendCancel(id);
  });
  receiver_->onBacklog = weakly(this, [this](bool isBehind) { setDiskIsBehind(isBehind); });
}

void FileExchange::attach(std::shared_ptr<TCPConnection> connection) {
  detach();
  const std::lock_guard lock(mutex_);
  connection_ = std::move(connection);
  if (diskIsBehind_) connection_->setReadingPaused(true);
}

void FileExchange::detach() {
  receiver_->cancelAll();
  const std::lock_guard lock(mutex_);
  if (connection_ && diskIsBehind_) connection_->setReadingPaused(false);
  connection_.reset();
}

void FileExchange::handle(const Message& message) {
  switch (message.type) {
    case MessageType::fileBegin:
      if (const auto begin = TransferPayload::decodeBegin(message.payload)) handleBegin(*begin);
      break;
    case MessageType::fileChunk:
      if (const auto chunk = TransferPayload::decodeChunk(message.payload);
          chunk && chunk->data.size() <= TransferPayload::maxChunkBytes) {
        receiver_->chunk(chunk->id, chunk->data);
      }
      break;
    case MessageType::fileEnd:
      if (const auto id = TransferPayload::id(message.payload)) receiver_->end(*id);
      break;
    case MessageType::fileCancel:
      if (const auto id = TransferPayload::id(message.payload)) {
        sender_->peerDidCancel(*id);
        receiver_->cancel(*id);
      }
      break;
    default: break;
  }
}

bool FileExchange::sendFile(const std::filesystem::path& url) {
  auto link = connection();
  if (!link || link->isClosed()) return false;
  sender_->send(url, ++transferCounter_, std::move(link), maxPendingBytes, maxBytesPerSecond);
  return true;
}

void FileExchange::cancelTransfer(std::uint32_t id) {
  // The sender first: were its end message to follow our cancel, it would report a file that the peer
  // deleted.
  sender_->cancel(id);
  receiver_->cancel(id);
  sendCancel(id);
}

void FileExchange::handleBegin(const TransferPayload::Begin& begin) {
  sender_->forgetCompleted(begin.id);
  if (!allowsIncomingFiles) {
    sendCancel(begin.id);
    reports_.log("已拒绝文件接收（主机设置关闭）：" + begin.name);
    return;
  }
  reports_.log("开始接收文件 " + begin.name +
               (reports_.logsSizes ? fmt::format("（{} 字节）", begin.size) : ""));
  receiver_->begin(begin.id, begin.name, begin.size);
}

void FileExchange::sendCancel(std::uint32_t id) {
  if (const auto link = connection()) sendMessage(*link, MessageType::fileCancel, TransferPayload::end(id));
}

/// While we don't read, TCP holds the peer's sender back, and the file waits on its disk instead of in our
/// memory.
void FileExchange::setDiskIsBehind(bool isBehind) {
  const std::lock_guard lock(mutex_);
  diskIsBehind_ = isBehind;
  if (connection_) connection_->setReadingPaused(isBehind);
}

std::shared_ptr<TCPConnection> FileExchange::connection() {
  const std::lock_guard lock(mutex_);
  return connection_;
}

}  // namespace qel
