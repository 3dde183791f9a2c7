#pragma once

#include <string>
#include <variant>

#include "RemoteCore/Wire/Message.h"
#include "RemoteCore/Wire/Payloads.h"

namespace qel {

/// The controller's side of the challenge and response, from the moment its hello has left.
class ClientHandshake {
 public:
  /// `response` is to be sent as the `authResponse`.
  struct Challenged {
    std::string hostName;
    Bytes response;
  };
  struct Failed {
    std::string reason;
  };
  /// An acceptance comes only from a host that has proven it knows the code, and always has its `streams`.
  using Outcome = std::variant<Challenged, AuthAcceptance, Failed>;

  explicit ClientHandshake(std::string password) : password_(std::move(password)) {}

  static bool concerns(MessageType type) {
    return type == MessageType::authChallenge || type == MessageType::authResult;
  }

  /// Takes the messages that it `concerns`. After an acceptance or a failure, any of them is a failure.
  Outcome handle(const Message& message);

 private:
  enum class State { awaitingChallenge, awaitingAuthResult, over };

  Outcome answer(ByteSpan payload);
  Outcome verify(ByteSpan payload) const;

  const std::string password_;
  State state_ = State::awaitingChallenge;
  Bytes salt_;
};

}  // namespace qel
