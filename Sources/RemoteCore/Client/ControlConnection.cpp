#include "RemoteCore/Client/ControlConnection.h"

#include "RemoteCore/Client/BackgroundConnect.h"
#include "RemoteCore/Transport/MessageConnection.h"

namespace qel {

ControlConnection::ControlConnection(ClientContext context, const ClientTarget& target, Events events)
    : context_(std::move(context)),
      target_(target),
      events_(std::move(events)),
      handshake_(target.password) {}

ControlConnection::~ControlConnection() {
  if (socket_) socket_->close();
}

void ControlConnection::open(const Hello& hello) {
  const auto giveUp = weakly(this, [this](const std::string& reason) {
    events_.onFailed({.reason = reason, .isWorthRetrying = true});
  });
  handshakeTimer_ = context_.controlQueue.postAfter(
      context_.timeouts.handshake, std::bind(giveUp, "认证超时，请检查主机地址、防火墙和连接码"));
  connectInBackground(context_, target_.host, target_.controlPort,
                      weakly(this, [this, hello](auto socket) { adopt(std::move(socket), hello); }), giveUp);
}

void ControlConnection::send(MessageType type, ByteSpan payload) {
  if (socket_) sendMessage(*socket_, type, payload);
}

void ControlConnection::adopt(std::shared_ptr<TCPConnection> socket, const Hello& hello) {
  socket_ = std::move(socket);
  startMessaging(
      socket_, context_.controlQueue,
      {.onMessage = weakly(this, [this](const Message& message) { receive(message); }),
       .onProtocolError = weakly(this, [this](const auto&) { events_.onFailed({"协议解析失败"}); }),
       .onClose = weakly(this, [this](const auto& reason) { lose(reason); })});
  send(MessageType::hello, hello.encode());
}

void ControlConnection::receive(const Message& message) {
  const auto now = Clock::now();
  if (isAuthenticated_ && heartbeat_.silence(now) > context_.timeouts.outage) events_.onResumed();
  heartbeat_.noteMessage(now);
  if (ClientHandshake::concerns(message.type)) {
    std::visit([this](const auto& outcome) { proceed(outcome); }, handshake_.handle(message));
  } else if (!isAuthenticated_) {
    return;
  } else if (message.type == MessageType::pong) {
    if (const auto echoed = PingPayload::decode(message.payload)) heartbeat_.notePong(*echoed, now);
  } else {
    events_.onMessage(message);
    context_.reporter->pace(socket_);
  }
}

void ControlConnection::proceed(const ClientHandshake::Challenged& challenge) {
  events_.onChallenged(challenge.hostName);
  send(MessageType::authResponse, challenge.response);
}

void ControlConnection::proceed(const AuthAcceptance& acceptance) {
  isAuthenticated_ = true;
  handshakeTimer_.cancel();
  pingTimer_ = context_.controlQueue.repeat(context_.timeouts.tick, weakly(this, [this] { ping(); }));
  events_.onAccepted(acceptance);
}

void ControlConnection::proceed(const ClientHandshake::Failed& failure) {
  events_.onFailed({failure.reason});
}

void ControlConnection::ping() {
  const auto now = Clock::now();
  if (heartbeat_.silence(now) > context_.timeouts.heartbeat) {
    context_.reporter->log("主机心跳超时，正在尝试重连");
    lose("主机响应超时");
  } else {
    send(MessageType::ping, PingPayload::encode(static_cast<std::uint64_t>(uptimeMicros(now))));
  }
}

void ControlConnection::lose(const TCPConnection::CloseReason& reason) {
  events_.onFailed(
      {.reason = "与主机的连接已断开" + (reason ? "：" + *reason : ""), .isWorthRetrying = true});
}

}  // namespace qel
