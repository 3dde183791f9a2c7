#pragma once

#include <variant>

#include "RemoteCore/Host/AuthThrottle.h"
#include "RemoteCore/Host/Controller.h"
#include "RemoteCore/Wire/Message.h"
#include "RemoteCore/Wire/Payloads.h"

namespace qel {

/// The host's side of the challenge and response on one connection. It only decides; the caller sends.
class HostHandshake {
 public:
  static constexpr auto throttledReason = "尝试过于频繁，请 1 分钟后再试";

  struct Ignored {};
  /// Close the connection without an answer.
  struct Malformed {};
  struct Accepted {
    Controller controller;
    /// With its tokens and proof. The settings and the displays are the caller's to fill in.
    AuthAcceptance acceptance;
  };
  using Outcome = std::variant<Ignored, AuthChallenge, AuthRefusal, Malformed, Accepted>;

  explicit HostHandshake(std::string peerAddress) : peerAddress_(std::move(peerAddress)) {}

  /// After any outcome but a challenge or `Ignored`, every further message is ignored: a peer gets one guess
  /// for each connection, however many it sends at once.
  Outcome handle(const Message& message, const std::string& password, AuthThrottle& throttle, Instant now);

 private:
  Outcome handleHello(ByteSpan payload);
  Outcome handleResponse(ByteSpan payload, const std::string& password, AuthThrottle& throttle, Instant now);
  Outcome accept(const std::string& password) const;

  const std::string peerAddress_;
  const Bytes salt_ = Auth::randomBytes(AuthChallenge::saltSize);
  Hello hello_;
  bool isOver_ = false;
};

}  // namespace qel
