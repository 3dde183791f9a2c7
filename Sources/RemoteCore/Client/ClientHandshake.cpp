/*
 * Takes the handshake one message at a time: the challenge is answered with an HMAC of password
 * and salt, and the result is accepted only with a proof that fits the same two values.
 */
#include "RemoteCore/Client/ClientHandshake.h"

#include <utility>

#include "RemoteCore/Wire/Auth.h"

namespace qel {

ClientHandshake::Outcome ClientHandshake::handle(const Message& message) {
  // Only `answer` sets another state after this, so a failure, an acceptance or a message out of
  // turn ends the handshake.
  const auto state = std::exchange(state_, State::over);
  if (message.type == MessageType::authChallenge) {
    // A challenge in any other state falls through to the failure at the end.
    if (state == State::awaitingChallenge) return answer(message.payload);
  } else if (state != State::over) {
    // A host that throttles us, or can't speak our version, refuses in place of its challenge.
    if (const auto refusal = AuthRefusal::decode(message.payload)) return Failed{refusal->reason};
    if (state == State::awaitingAuthResult) return verify(message.payload);
  }
  return Failed{"认证握手顺序错误"};
}

ClientHandshake::Outcome ClientHandshake::answer(ByteSpan payload) {
  const auto challenge = AuthChallenge::decode(payload);
  if (!challenge) return Failed{"无法识别的认证请求"};
  if (challenge->salt.size() != AuthChallenge::saltSize) return Failed{"主机认证数据无效"};
  if (challenge->version != Auth::currentProtocolVersion) {
    return Failed{"主机协议版本过旧或非 QEL Zevi 主机，请升级主机后重试"};
  }
  salt_ = challenge->salt;
  state_ = State::awaitingAuthResult;
  return Challenged{challenge->hostName, Auth::hmac(password_, salt_)};
}

ClientHandshake::Outcome ClientHandshake::verify(ByteSpan payload) const {
  auto acceptance = AuthAcceptance::decode(payload);
  if (!acceptance) return Failed{"认证响应无效"};
  // `streams` is tested first, because the comparison reads through it.
  if (!acceptance->streams ||
      !Auth::constantTimeEqual(acceptance->streams->hostProof, acceptance->expectedProof(password_, salt_))) {
    return Failed{"主机身份校验失败；请确认连接码与主机一致"};
  }
  return std::move(*acceptance);
}

}  // namespace qel
