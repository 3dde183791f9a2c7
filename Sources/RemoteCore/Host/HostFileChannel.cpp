#include "RemoteCore/Host/HostFileChannel.h"

#include "RemoteCore/Host/WeakConnection.h"
#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Wire/Payloads.h"

namespace qel {

void HostFileChannel::admit(const Connection& connection) {
  const auto bound = [&](auto callback) { return withConnection(connection, weakly(this, callback)); };
  const auto onDeadline = [this](const Connection& late) {
    late->close("文件通道认证超时");
    pending_.release(*late);
  };
  const auto onMessage = [this](const Connection& from, const Message& message) { handle(from, message); };
  const auto onClose = [this](const Connection& closed, const TCPConnection::CloseReason&) {
    pending_.release(*closed);
    if (closed == verified_) dropVerified();
  };

  pending_.admit(connection,
                 context_.controlQueue.postAfter(context_.timeouts.authentication, bound(onDeadline)));
  startMessaging(connection, context_.controlQueue,
                 {.onMessage = bound(onMessage), .onClose = bound(onClose)});
}

void HostFileChannel::close() {
  pending_.closeAll();
  dropVerified();
}

HostFileChannel::Connection HostFileChannel::openConnection() const {
  return verified_ && !verified_->isClosed() ? verified_ : nullptr;
}

void HostFileChannel::handle(const Connection& connection, const Message& message) {
  if (pending_.contains(*connection)) return verify(connection, message);
  if (connection != verified_) return;
  context_.reporter->pace(connection);
  if (message.type == MessageType::clipboard) return onClipboard(message.payload);
  files_->handle(message);
}

void HostFileChannel::verify(const Connection& connection, const Message& first) {
  if (first.type != MessageType::fileHello || connection->peerHost != controller_.address ||
      FileHelloPayload::decode(first.payload) != controller_.fileToken) {
    connection->close();
    return pending_.release(*connection);
  }
  pending_.promote(*connection);
  dropVerified();
  verified_ = connection;
  files_->attach(connection);
  sendMessage(*connection, MessageType::fileReady);
  context_.log("文件通道已建立");
}

void HostFileChannel::dropVerified() {
  if (!verified_) return;
  files_->detach();
  std::exchange(verified_, nullptr)->close();
}

}  // namespace qel
