#include "RemoteCore/Client/HostProbe.h"

#include <future>
#include <optional>

#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Transport/TCPClient.h"
#include "RemoteCore/Wire/ByteIO.h"
#include "RemoteCore/Wire/Payloads.h"

namespace qel {
namespace {

using hostProbe::Failure;
using hostProbe::Success;

constexpr auto noAnswer = "主机未响应，请检查地址、防火墙和本地网络权限";

/// Reads less than a login does, so that a host of any version is recognised.
std::optional<HostProbeResult> interpret(const Message& message) {
  ByteReader reader(message.payload);
  if (message.type == MessageType::authChallenge) {
    const auto name = reader.blob(64) ? reader.string(256) : std::nullopt;
    if (!name) return Failure{"主机响应格式异常"};
    return Success{*name};
  }
  if (message.type == MessageType::authResult) {
    if (reader.boolean().value_or(false)) return Success{"QEL 主机"};
    return Failure{reader.string(512).value_or("主机拒绝了连接")};
  }
  return std::nullopt;
}

/// Settled on one queue; the first result wins.
struct Answer {
  void settle(std::optional<HostProbeResult> result) {
    if (result && !std::exchange(isSettled, true)) promise.set_value(std::move(*result));
  }

  std::promise<HostProbeResult> promise;
  bool isSettled = false;
};

HostProbeResult ask(const std::shared_ptr<TCPConnection>& connection, Duration limit) {
  const auto answer = std::make_shared<Answer>();
  auto future = answer->promise.get_future();
  startMessaging(connection, SerialQueue("qel.client.probe"),
                 {.onMessage = [answer](const Message& message) { answer->settle(interpret(message)); },
                  .onClose = [answer](const auto&) { answer->settle(Failure{noAnswer}); }});
  // We open no datagram sockets, but a host takes ports of 0 for a hello that never came.
  sendMessage(*connection, MessageType::hello,
              Hello{.name = "QEL Probe", .videoPort = 1, .audioPort = 1}.encode());
  const bool hasAnswered = future.wait_for(limit) == std::future_status::ready;
  connection->close();
  return hasAnswered ? future.get() : Failure{noAnswer};
}

}  // namespace

HostProbeResult probeHost(const std::string& host, std::uint16_t port, Duration timeout) {
  try {
    return ask(TCPClient::connect(host, port, timeout), timeout + 1s);
  } catch (const SocketError& error) {
    return Failure{error.what()};
  }
}

}  // namespace qel
