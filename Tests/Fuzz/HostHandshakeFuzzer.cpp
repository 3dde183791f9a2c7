// A host lets nobody in without the code, and an address gets eight guesses a minute over all its
// connections. Input: steps on four connections from one address. Salts are random, so a step stands for the
// right response.

#include <map>

#include "Fuzz/Harness.h"
#include "RemoteCore/Host/HostHandshake.h"

namespace qel::fuzz {
namespace {

const std::string code = "ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2";
// The host's throttle and the count kept here must use the same window.
constexpr Duration window = 60s;

// The last entry is no action but the number of them, by which run() reduces a byte. A new order
// would change what stored inputs do.
enum class Action : std::uint8_t { hello, response, otherMessage, rightResponse, reconnect, wait, count };

Bytes step(Action action, std::uint8_t connection = 0, const Bytes& payload = {}) {
  return ByteWriter().u8(static_cast<std::uint8_t>(action)).u8(connection).blob(payload, 1024).take();
}

struct Connection {
  // All connections share one address, so their guesses fall under the same limit.
  HostHandshake handshake{"192.0.2.7"};
  std::optional<AuthChallenge> challenge;
  bool isOver = false;
};

class Host {
 public:
  void perform(Action action, std::uint8_t number, const Bytes& payload) {
    // The first use of a number, or the next one after a reconnect, makes a new connection with a
    // fresh handshake.
    auto& connection = connections_[number % 4];
    // Before any challenge there is no salt to answer, so the response is empty and must not be
    // accepted.
    const auto rightResponse = connection.challenge ? Auth::hmac(code, connection.challenge->salt) : Bytes();
    switch (action) {
      case Action::hello: return send(connection, {MessageType::hello, payload});
      case Action::response: return send(connection, {MessageType::authResponse, payload});
      case Action::rightResponse: return send(connection, {MessageType::authResponse, rightResponse});
      // The number is both the connection and the type: 6 sends type 6 on connection 2.
      case Action::otherMessage: return send(connection, {MessageType{number}, payload});
      // Only the handshake is forgotten. The throttle and the count of guesses remain, so
      // reconnecting earns no further guesses.
      case Action::reconnect: connections_.erase(number % 4); return;
      default: now_ += number * 1s; return;
    }
  }

 private:
  void send(Connection& connection, const Message& message) {
    const auto outcome = connection.handshake.handle(message, code, throttle_, now_);
    if (std::holds_alternative<HostHandshake::Ignored>(outcome)) return;
    // Ignored messages have returned already, so silence after a verdict is fine, but a new
    // challenge or a second verdict is not.
    require(!connection.isOver, "nothing is handled after a verdict");
    if (const auto* challenge = std::get_if<AuthChallenge>(&outcome)) {
      connection.challenge = *challenge;
      return;
    }
    connection.isOver = true;
    if (const auto* accepted = std::get_if<HostHandshake::Accepted>(&outcome)) {
      // The right code is a guess as well, so it is counted before the count is cleared. Otherwise
      // it could pass as the ninth.
      noteGuess();
      guesses_ = 0;
      check(*accepted, connection, message);
    } else if (const auto* refusal = std::get_if<AuthRefusal>(&outcome)) {
      // A refusal for another reason doesn't show that a code was checked, so it isn't counted.
      if (refusal->reason == AuthRefusal::wrongCode) noteGuess();
    }
  }

  void noteGuess() {
    // The window runs from its first guess and doesn't slide. After exactly 60 seconds the old
    // count still holds, and after 61 it starts again.
    if (now_ - firstGuessAt_ > window) guesses_ = 0;
    if (guesses_++ == 0) firstGuessAt_ = now_;
    require(guesses_ <= 8, "no ninth guess is checked");
  }

  static void check(const HostHandshake::Accepted& accepted, const Connection& connection,
                    const Message& message) {
    const auto& [controller, acceptance] = accepted;
    const auto& challenge = connection.challenge;
    // The response must fit the salt of this very connection, so one that was made for another
    // connection doesn't count. The lines below rely on this check when they read the challenge.
    require(challenge && message.payload == Auth::hmac(code, challenge->salt), "only the code gets in");
    require(!controller.name.empty() && isValidText(controller.name), "a controller's name can be shown");
    require(controller.video.destination.sin_port && controller.audio.destination.sin_port, "ports are real");
    require(acceptance.streams.has_value() == (challenge->version == 2), "each version gets its own form");
    require(!acceptance.streams ||
                acceptance.streams->hostProof == acceptance.expectedProof(code, challenge->salt),
            "the host proves itself");
  }

  AuthThrottle throttle_{window};
  std::map<int, Connection> connections_;
  Instant now_;
  Instant firstGuessAt_;
  int guesses_ = 0;
};

}  // namespace

std::vector<Bytes> seeds() {
  const auto hello = [](std::uint16_t version, std::uint8_t connection) {
    return step(Action::hello, connection, Hello{version, "控制端", 5000, 5001}.encode());
  };
  ByteWriter guessing;
  // Connection 1 gets its challenge first, so after the nine guesses on connection 0 and the wait
  // it can respond without a new hello.
  guessing.raw(hello(2, 1));
  for (int guess = 0; guess < 9; ++guess) {
    guessing.raw(hello(2, 0)).raw(step(Action::response, 0, Bytes(32))).raw(step(Action::reconnect));
  }
  guessing.raw(step(Action::wait, 60)).raw(step(Action::rightResponse, 1));
  return {guessing.take(), ByteWriter().raw(hello(1, 0)).raw(step(Action::rightResponse)).take(),
          ByteWriter().raw(hello(2, 0)).raw(step(Action::rightResponse)).raw(hello(2, 0)).take()};
}

void run(ByteSpan input) {
  Host host;
  ByteReader steps(input);
  while (true) {
    const auto action = steps.u8();
    const auto number = steps.u8();
    const auto payload = steps.blob(1024);
    // A step that is cut short sets the error, so the values are read only when all three are
    // there.
    if (steps.error()) return;
    host.perform(Action(*action % static_cast<int>(Action::count)), *number, *payload);
  }
}

}  // namespace qel::fuzz
