// A controller lets no host in that has not proven the code for this very challenge and these very tokens.
// Input: what a host writes on the control connection.

#include "Fuzz/Harness.h"
#include "RemoteCore/Client/ClientHandshake.h"

namespace qel::fuzz {
namespace {

constexpr auto code = "ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2";

// The only handshake of which the seeds give away a proof: any other that passes is a forgery.
const Bytes knownSalt(32, 7);
constexpr std::array<std::uint64_t, 4> knownTokens = {11, 22, 33, 44};

// The proof covers the salt and all four tokens, so a change to any one of them in a mutated input
// has to make the handshake refuse it.
Message acceptance() {
  const auto& [session, video, audio, file] = knownTokens;
  const AuthAcceptance::Streams streams{video, audio, file, Auth::hostProof(code, knownSalt, knownTokens)};
  return {MessageType::authResult,
          AuthAcceptance{session, "主机", true, true, {{1, "left"}}, streams}.encode()};
}

void checkChallenge(const ClientHandshake::Challenged& answer, const AuthChallenge& challenge) {
  require(challenge.salt.size() == 32 && challenge.version == 2, "only a sound challenge is answered");
  require(answer.response == Auth::hmac(code, challenge.salt), "the response is that of the salt");
}

void checkAcceptance(const AuthAcceptance& accepted, const Bytes& salt) {
  require(accepted.streams.has_value(), "an acceptance has its tokens");
  const auto& streams = *accepted.streams;
  const std::array tokens = {accepted.sessionToken, streams.videoToken, streams.audioToken,
                             streams.fileToken};
  // The proof in the seeds belongs to this salt and these tokens. If other values pass, the
  // handshake took a proof that was not made for them.
  require(salt == knownSalt && tokens == knownTokens, "a proof is good for one salt and its tokens only");
  require(streams.hostProof == Auth::hostProof(code, salt, tokens), "the proof is right");
}

}  // namespace

std::vector<Bytes> seeds() {
  const Message challenge{MessageType::authChallenge, AuthChallenge{knownSalt, "主机"}.encode()};
  const Message refusal{MessageType::authResult, AuthRefusal{"不行"}.encode()};
  // The second stream puts a refusal before the acceptance, the third begins with a refusal, and
  // the fourth repeats a complete exchange. Whatever follows the first verdict must not be
  // answered or accepted.
  return {streamOf({challenge, acceptance()}), streamOf({challenge, refusal, acceptance()}),
          streamOf({refusal, challenge}), streamOf({challenge, acceptance(), challenge, acceptance()})};
}

void run(ByteSpan input) {
  ClientHandshake handshake(code);
  Bytes salt;
  int position = 0;
  bool hasFailed = false;
  for (const auto& message : messagesOf(input)) {
    // Messages that don't concern the handshake are skipped before the count, so they may stand
    // between the challenge and its acceptance.
    if (!ClientHandshake::concerns(message.type)) continue;
    ++position;
    const auto outcome = handshake.handle(message);
    if (const auto* answer = std::get_if<ClientHandshake::Challenged>(&outcome)) {
      require(position == 1, "one challenge is answered, so a host learns one response");
      // The outcome holds only the response, so the challenge is decoded again to learn its salt,
      // which the later acceptance is checked against.
      const auto challenge = AuthChallenge::decode(message.payload).value();
      checkChallenge(*answer, challenge);
      salt = challenge.salt;
    } else if (const auto* accepted = std::get_if<AuthAcceptance>(&outcome)) {
      // Together the two conditions mean that the first message was answered as a challenge: had
      // it failed, hasFailed would be set. Challenge, refusal, acceptance puts the acceptance at
      // position 3, where it must not pass.
      require(position == 2 && !hasFailed, "an acceptance directly follows the challenge");
      checkAcceptance(*accepted, salt);
    } else {
      hasFailed = true;
      // An outcome of any other kind makes std::get throw, which ends the run as well.
      require(isValidText(std::get<ClientHandshake::Failed>(outcome).reason), "a reason can be shown");
    }
  }
}

}  // namespace qel::fuzz
