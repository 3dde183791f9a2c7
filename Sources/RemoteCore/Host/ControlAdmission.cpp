#include "RemoteCore/Host/ControlAdmission.h"

#include "RemoteCore/Host/WeakConnection.h"
#include "RemoteCore/Transport/MessageConnection.h"

namespace qel {

void ControlAdmission::admit(const Connection& connection) {
  if (throttle_.isAuthThrottled(connection->peerHost, Clock::now())) {
    return sendAuthFailure(*connection, {HostHandshake::throttledReason});
  }

  const auto bound = [&](auto callback) { return withConnection(connection, weakly(this, callback)); };
  const auto onDeadline = [this](const Connection& late) {
    context_.log("连接认证超时，已断开");
    late->close("认证超时");
    pending_.release(*late);
  };
  const auto handshake = std::make_shared<HostHandshake>(connection->peerHost);
  const auto onMessage = [this, handshake](const Connection& from, const Message& message) {
    handle(from, *handshake, message);
  };
  const auto onClose = [this](const Connection& closed, const TCPConnection::CloseReason& reason) {
    pending_.release(*closed);
    callbacks_.onClose(closed, reason);
  };

  pending_.admit(connection,
                 context_.controlQueue.postAfter(context_.timeouts.authentication, bound(onDeadline)));
  startMessaging(connection, context_.controlQueue,
                 {.onMessage = bound(onMessage), .onClose = bound(onClose)});
  context_.log("收到来自 " + connection->peerHost + " 的连接");
}

void ControlAdmission::handle(const Connection& connection, HostHandshake& handshake,
                              const Message& message) {
  if (!pending_.contains(*connection)) return callbacks_.onMessage(connection, message);

  auto outcome = handshake.handle(message, callbacks_.password(), throttle_, Clock::now());
  if (const auto* challenge = std::get_if<AuthChallenge>(&outcome)) {
    sendMessage(*connection, MessageType::authChallenge, challenge->encode());
  } else if (const auto* refusal = std::get_if<AuthRefusal>(&outcome)) {
    sendAuthFailure(*connection, *refusal);
  } else if (std::holds_alternative<HostHandshake::Malformed>(outcome)) {
    connection->close();
  } else if (auto* accepted = std::get_if<HostHandshake::Accepted>(&outcome)) {
    pending_.promote(*connection);
    callbacks_.onAccepted(connection, std::move(*accepted));
  }
}

void ControlAdmission::sendAuthFailure(TCPConnection& connection, const AuthRefusal& refusal) {
  sendMessage(connection, MessageType::authResult, refusal.encode());
  connection.closeWhenDrained();
  context_.log("拒绝连接：" + refusal.reason);
}

}  // namespace qel
