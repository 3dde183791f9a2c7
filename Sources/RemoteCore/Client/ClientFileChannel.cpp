/*
 * Connects to the host's file port, introduces itself with the token, and lends the socket out
 * through `readySocket` only once the host has confirmed it. `open` leads to `adopt`, which starts
 * the messaging and the confirmation timer. Then either `fileReady` arrives and cancels that
 * timer, or `retryUnconfirmed` drops the socket and dials again after a pause. `drop` undoes what
 * `adopt` set up.
 */
#include "RemoteCore/Client/ClientFileChannel.h"

#include <fmt/format.h>

#include "RemoteCore/Client/BackgroundConnect.h"
#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Wire/Payloads.h"

namespace qel {

ClientFileChannel::ClientFileChannel(ClientContext context, ClientTarget target, std::uint64_t token,
                                     std::shared_ptr<FileExchange> files,
                                     std::function<void(ByteSpan)> onClipboard)
    : context_(std::move(context)),
      target_(std::move(target)),
      token_(token),
      files_(std::move(files)),
      onClipboard_(std::move(onClipboard)) {}

ClientFileChannel::~ClientFileChannel() {
  drop();
}

void ClientFileChannel::open() {
  context_.reporter->log(fmt::format("正在连接文件通道 {}:{}", target_.host, target_.filePort));
  auto onConnected = weakly(this, [this](auto socket) { adopt(std::move(socket)); });
  // A failed dial is only logged. Retries follow a connection that was made but not confirmed in
  // time.
  auto onFailed =
      weakly(this, [this](const auto& text) { context_.reporter->log("文件通道连接失败：" + text); });
  connectInBackground(context_, target_.host, target_.filePort, onConnected, onFailed);
}

std::shared_ptr<TCPConnection> ClientFileChannel::readySocket() const {
  // `isReady_` is set only while a socket is held, and `drop` clears both, so `socket_` is not
  // null when it is read here.
  return isReady_ && !socket_->isClosed() ? socket_ : nullptr;
}

void ClientFileChannel::adopt(std::shared_ptr<TCPConnection> socket) {
  socket_ = std::move(socket);
  files_->attach(socket_);
  // Both callbacks keep the generation of their own socket. If that is 0, a drop makes
  // `generation_` 1, and whatever the old socket still delivers no longer matches.
  auto onMessage = weakly(this, [this, generation = generation_](const Message& message) {
    if (generation == generation_) receive(message);
  });
  auto onClose = weakly(this, [this, generation = generation_](const auto&) {
    if (generation == generation_) drop();
  });
  startMessaging(socket_, context_.controlQueue, {.onMessage = onMessage, .onClose = onClose});
  sendMessage(*socket_, MessageType::fileHello, FileHelloPayload::encode(token_));
  context_.reporter->log("文件通道已建立");
  timer_ = context_.controlQueue.postAfter(context_.timeouts.fileConfirmation,
                                           weakly(this, [this] { retryUnconfirmed(); }));
}

void ClientFileChannel::receive(const Message& message) {
  if (message.type == MessageType::fileReady) {
    isReady_ = true;
    timer_.cancel();
    context_.reporter->log("文件通道已就绪");
  } else if (message.type == MessageType::clipboard) {
    onClipboard_(message.payload);
  } else {
    files_->handle(message);
  }
  context_.reporter->pace(socket_);
}

void ClientFileChannel::retryUnconfirmed() {
  constexpr int maxRetries = 2;
  drop();
  // The first and second timeouts dial again, and the third gives up. The count is not reset by a
  // drop.
  if (++retries_ > maxRetries) {
    context_.reporter->log("文件通道认证失败，已停止重试");
    return;
  }
  context_.reporter->log(fmt::format("文件通道未确认，正在重连（第 {} 次）", retries_));
  timer_ = context_.controlQueue.postAfter(context_.timeouts.fileRetry, weakly(this, [this] { open(); }));
}

void ClientFileChannel::drop() {
  if (!socket_) return;
  files_->detach();
  // `socket_` is already null while `close` runs, so a `drop` reached from within returns at once.
  std::exchange(socket_, nullptr)->close();
  ++generation_;
  isReady_ = false;
  timer_.cancel();
}

}  // namespace qel
