#include <deque>

#include "RemoteCore/Host/ScriptedController.h"

namespace qel::test {
namespace {

using namespace testing;

constexpr auto throttled = "尝试过于频繁，请 1 分钟后再试";

class Admission : public HostFixture {
 protected:
  static void guessWrongly(int times) {
    for (int guess = 0; guess < times; ++guess) {
      ScriptedController stranger;
      ASSERT_TRUE(stranger.greet());
      stranger.respond("wrong");
      ASSERT_EQ(stranger.refusal(), "连接码错误");
    }
  }
};

TEST_F(Admission, AcceptsTheCodeAndProvesThatTheHostKnowsIt) {
  settings.audioEnabled = true;
  settings.clipboardEnabled = false;
  startHost();
  ScriptedController controller;
  ASSERT_TRUE(controller.logIn(testCode, 2, ""));

  const auto& accepted = controller.acceptance;
  const auto& streams = accepted.streams.value();
  const std::array tokens{accepted.sessionToken, streams.videoToken, streams.audioToken, streams.fileToken};
  EXPECT_EQ(streams.hostProof, Auth::hostProof(testCode, controller.challenge.salt, tokens));
  EXPECT_THAT(std::set(tokens.begin(), tokens.end()), SizeIs(4));
  EXPECT_TRUE(accepted.audioEnabled);
  EXPECT_FALSE(accepted.clipboardEnabled);
  EXPECT_EQ(accepted.displays, DisplayInfo::queryAll());
  EXPECT_TRUE(hostBecomes(hostState::Connected{"未知设备"}));

  ScriptedController eavesdropper;
  ASSERT_TRUE(eavesdropper.greet());
  eavesdropper.send(MessageType::authResponse, Auth::hmac(testCode, controller.challenge.salt));
  EXPECT_EQ(eavesdropper.refusal(), "连接码错误");
  EXPECT_TRUE(controller.ping());
}

TEST_F(Admission, ServesVersion1WithOneTokenForEverything) {
  startHost();
  ScriptedController controller;
  ASSERT_TRUE(controller.logIn(testCode, 1));
  EXPECT_EQ(controller.challenge.version, 1);
  EXPECT_FALSE(controller.acceptance.streams);

  const auto token = controller.acceptance.sessionToken;
  ASSERT_TRUE(controller.acceptFormat() && controller.video.waitForAny());
  EXPECT_EQ(controller.video.headers()[0].token, token);
  EXPECT_TRUE(ScriptedController::openFileConnection(token));
}

TEST_F(Admission, EveryRefusalHasItsTextAndOnlyAWrongCodeCounts) {
  const auto hello = [](std::uint16_t version, std::uint16_t audioPort = 2) {
    return Message{MessageType::hello, Hello{version, "x", 1, audioPort}.encode()};
  };
  const auto response = [](std::size_t size) { return Message{MessageType::authResponse, Bytes(size)}; };
  const std::vector<std::pair<std::vector<Message>, std::string>> cases{
      {{hello(0)}, "协议版本不匹配"},
      {{hello(3)}, "协议版本不匹配"},
      {{{MessageType::hello, {0}}}, "协议版本不匹配"},
      {{response(32)}, "握手顺序错误"},
      {{hello(2, 0), response(32)}, "握手顺序错误"},
      {{hello(2), response(0)}, "认证数据无效"},
      {{hello(2), response(31)}, "认证数据无效"},
      {{hello(2), response(33)}, "认证数据无效"},
      {{hello(2), response(32)}, "连接码错误"},
  };
  startHost();
  for (const auto& [messages, reason] : cases) {
    ScriptedController stranger;
    for (const auto& message : messages) stranger.send(message.type, message.payload);
    EXPECT_EQ(stranger.refusal(), reason);
    EXPECT_TRUE(hostLogs("拒绝连接：" + reason));
  }
  EXPECT_TRUE(ScriptedController().logIn(testCode));
}

TEST(HostHandshake, RefusesAPeerThatDatagramsCannotReach) {
  AuthThrottle throttle(60s);
  HostHandshake handshake("::1");
  const auto answer = [&](MessageType type, const Bytes& payload) {
    return handshake.handle({type, payload}, "code", throttle, Clock::now());
  };
  const auto salt = std::get<AuthChallenge>(answer(MessageType::hello, Hello{2, "x", 1, 2}.encode())).salt;
  const auto outcome = answer(MessageType::authResponse, Auth::hmac("code", salt));
  EXPECT_EQ(std::get<AuthRefusal>(outcome).reason, "无法确定控制端网络地址");
}

TEST_F(Admission, HangsUpOnWhatItCannotRead) {
  startHost();
  const auto oversizedName = Hello{2, std::string(257, 'x'), 1, 2}.encode();
  for (const auto& bytes : {MessageChannel::frame(MessageType::hello, Bytes{0, 2, 0}),
                            MessageChannel::frame(MessageType::hello, oversizedName), Bytes(8, 0xFF)}) {
    ScriptedController stranger;
    stranger.connection().send(bytes);
    EXPECT_TRUE(stranger.waitUntilClosed());
    EXPECT_EQ(stranger.count(MessageType::authResult) + stranger.count(MessageType::authChallenge), 0);
  }
}

TEST_F(Admission, AConnectionGetsOneGuessHoweverManyItSends) {
  startHost();
  ScriptedController stranger;
  ASSERT_TRUE(stranger.greet());
  Bytes guesses;
  for (const auto* code : {"wrong", testCode}) {
    const auto framed =
        MessageChannel::frame(MessageType::authResponse, Auth::hmac(code, stranger.challenge.salt));
    guesses.insert(guesses.end(), framed.begin(), framed.end());
  }
  stranger.connection().send(guesses);
  EXPECT_EQ(stranger.refusal(), "连接码错误");
  flushReports();
  EXPECT_THAT(hostSaw->states, Not(Contains(VariantWith<hostState::Connected>(_))));
}

TEST_F(Admission, TheNinthAttemptFromAnAddressIsThrottled) {
  startHost();
  guessWrongly(7);
  ASSERT_TRUE(ScriptedController().logIn(testCode)) << "which also wipes the slate";

  ScriptedController earlyBird;
  ASSERT_TRUE(earlyBird.greet());
  guessWrongly(8);

  ScriptedController ninth;
  EXPECT_FALSE(ninth.greet());
  EXPECT_EQ(ninth.refusal(), throttled);
  earlyBird.respond(testCode);
  EXPECT_EQ(earlyBird.refusal(), throttled);
  EXPECT_TRUE(ScriptedController("127.0.0.2").logIn(testCode));

  host->stop();
  host->start();
  EXPECT_TRUE(ScriptedController().logIn(testCode));
}

TEST(AuthThrottle, TheWindowRunsFromTheFirstWrongCode) {
  AuthThrottle throttle(60s);
  const auto start = Clock::now();
  throttle.recordAuthFailure("a", start);
  for (int guess = 0; guess < 7; ++guess) throttle.recordAuthFailure("a", start + 59s);
  EXPECT_TRUE(throttle.isAuthThrottled("a", start + 60s));
  EXPECT_FALSE(throttle.isAuthThrottled("a", start + 61s));

  for (int guess = 0; guess < 8; ++guess) {
    EXPECT_FALSE(throttle.isAuthThrottled("a", start + 61s));
    throttle.recordAuthFailure("a", start + 61s);
  }
  EXPECT_TRUE(throttle.isAuthThrottled("a", start + 120s));
}

TEST_F(Admission, TheNinthWaitingConnectionPushesTheOldestOut) {
  startHost();
  std::deque<ScriptedController> waiting;
  for (int count = 0; count < 9; ++count) ASSERT_TRUE(waiting.emplace_back().greet());
  EXPECT_TRUE(waiting[0].waitUntilClosed());
  EXPECT_TRUE(waiting[1].logIn(testCode));
}

TEST_F(Admission, ACrowdFromOneAddressPushesOutOnlyItsOwn) {
  startHost();
  ScriptedController controller;
  ASSERT_TRUE(controller.greet());
  std::deque<ScriptedController> crowd;
  for (int count = 0; count < 12; ++count) ASSERT_TRUE(crowd.emplace_back("127.0.0.2").greet());
  EXPECT_TRUE(controller.logIn(testCode));
}

TEST_F(Admission, StopsListeningToAStrangerWhoTalksTooMuch) {
  hostTimeouts.authentication = 1s;
  startHost();
  ScriptedController stranger;
  for (int count = 0; count < 100; ++count) stranger.send(MessageType::ping, Bytes(1000));
  EXPECT_FALSE(stranger.greet());
}

TEST_F(Admission, HangsUpOnAConnectionThatProvesNothingInTime) {
  hostTimeouts.authentication = 100ms;
  startHost();
  ScriptedController idler;
  EXPECT_TRUE(idler.waitUntilClosed());
  EXPECT_EQ(idler.count(MessageType::authResult), 0);
  EXPECT_TRUE(hostLogs("连接认证超时，已断开"));
}

TEST_F(Admission, AStrangerCannotActInTheControllersName) {
  startHost();
  ScriptedController controller, stranger;
  ASSERT_TRUE(controller.logIn(testCode));
  stranger.send(MessageType::ping, PingPayload::encode(1));
  stranger.send(MessageType::selectDisplay, DisplayIDPayload::encode(rightDisplay()));
  stranger.send(MessageType::clipboard, ClipboardPayload::encode(ClipboardContent::text("x")));
  ASSERT_TRUE(stranger.greet());
  stranger.connection().close();

  EXPECT_TRUE(controller.ping());
  flushReports();
  EXPECT_EQ(stranger.count(MessageType::pong) + controller.count(MessageType::pong), 0);
  EXPECT_EQ(host->settingsSnapshot().preferredDisplayID, leftDisplay());
  EXPECT_THAT(hostSaw->clipboards, IsEmpty());
}

}  // namespace
}  // namespace qel::test
