#include "RemoteCore/Host/HostHandshake.h"

namespace qel {

HostHandshake::Outcome HostHandshake::handle(const Message& message, const std::string& password,
                                             AuthThrottle& throttle, Instant now) {
  if (isOver_ || (message.type != MessageType::hello && message.type != MessageType::authResponse)) {
    return Ignored{};
  }
  auto outcome = message.type == MessageType::hello
                     ? handleHello(message.payload)
                     : handleResponse(message.payload, password, throttle, now);
  isOver_ = !std::holds_alternative<AuthChallenge>(outcome);
  return outcome;
}

HostHandshake::Outcome HostHandshake::handleHello(ByteSpan payload) {
  const auto decoded = Hello::decode(payload);
  if (const auto* fault = std::get_if<Hello::Fault>(&decoded)) {
    if (*fault == Hello::Fault::unsupportedVersion) return AuthRefusal{"协议版本不匹配"};
    return Malformed{};
  }
  hello_ = std::get<Hello>(decoded);
  return AuthChallenge{.salt = salt_, .hostName = peerName(), .version = hello_.version};
}

HostHandshake::Outcome HostHandshake::handleResponse(ByteSpan payload, const std::string& password,
                                                     AuthThrottle& throttle, Instant now) {
  // Connections opened before the limit was reached must not add guesses beyond it.
  if (throttle.isAuthThrottled(peerAddress_, now)) return AuthRefusal{throttledReason};
  if (hello_.videoPort == 0 || hello_.audioPort == 0) return AuthRefusal{"握手顺序错误"};
  if (payload.size() != Auth::digestSize) return AuthRefusal{"认证数据无效"};
  if (!Auth::constantTimeEqual(payload, Auth::hmac(password, salt_))) {
    throttle.recordAuthFailure(peerAddress_, now);
    return AuthRefusal{AuthRefusal::wrongCode};
  }
  throttle.forgive(peerAddress_);
  return accept(password);
}

HostHandshake::Outcome HostHandshake::accept(const std::string& password) const {
  const auto video = UDPChannel::address(peerAddress_, hello_.videoPort);
  const auto audio = UDPChannel::address(peerAddress_, hello_.audioPort);
  if (!video || !audio) return AuthRefusal{"无法确定控制端网络地址"};

  AuthAcceptance acceptance{.sessionToken = Auth::randomToken(), .hostName = peerName()};
  // Version 1 knows one token for everything, and no proof.
  const bool isVersion1 = hello_.version == 1;
  const auto token = [&] { return isVersion1 ? acceptance.sessionToken : Auth::randomToken(); };
  const Controller controller{.name = hello_.name.empty() ? "未知设备" : hello_.name,
                              .address = peerAddress_,
                              .video = {*video, token()},
                              .audio = {*audio, token()},
                              .fileToken = token()};
  if (!isVersion1) {
    acceptance.streams = {controller.video.token, controller.audio.token, controller.fileToken};
    acceptance.streams->hostProof = acceptance.expectedProof(password, salt_);
  }
  return Accepted{controller, acceptance};
}

}  // namespace qel
