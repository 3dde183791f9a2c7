#include <future>
#include <thread>

#include "ClientFixture.h"

namespace qel::test {
namespace {

using namespace clientState;
using testing::Contains;
using testing::ElementsAre;
using enum MessageType;

class ClientConnection : public ClientFixture {
 protected:
  /// Many times the back-off.
  void expectNoRetry() {
    runFor(60ms);
    EXPECT_EQ(seen->logged("将在"), 0);
    EXPECT_EQ(controlPort.waiting(), 0);
  }

  std::vector<std::string> retryLines() const {
    auto lines = seen->log;
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("将在"); });
    return lines;
  }
};

TEST_F(ClientConnection, LogsInAndReportsTheHost) {
  logIn();
  client->connect("192.0.2.1", "other", 1, 1, false);
  settle();
  EXPECT_EQ(hello.version, 2);
  EXPECT_EQ(hello.name, client->localName());
  EXPECT_THAT(seen->states, ElementsAre(Connecting{}, Authenticating{}, Connected{}));
  EXPECT_THAT(seen->hostInfos, ElementsAre(std::tuple("studio", true, true)));
  EXPECT_EQ(seen->displays, acceptance().displays);
  EXPECT_EQ(client->activeDisplayID(), 5);
  EXPECT_TRUE(client->autoReconnectEnabled()) << "a second connect is ignored whole";

  client->disconnect();
  EXPECT_TRUE(control->waitUntilClosed());
  expectNoRetry();
  EXPECT_TRUE(seen->is(Idle{}));
  EXPECT_THAT(client->displays(), testing::IsEmpty());
  EXPECT_EQ(client->hostName(), "studio");
  EXPECT_THAT(seen->log, testing::Each(testing::Not(testing::HasSubstr(code))));
}

TEST_F(ClientConnection, ABadHandshakeFailsForGoodWithItsText) {
  const auto identity = "主机身份校验失败；请确认连接码与主机一致";
  const auto order = "认证握手顺序错误";
  const Message good{authChallenge, challenge().encode()};
  const auto spoiled = [](auto spoil) {
    auto result = acceptance();
    spoil(result);
    return Message{authResult, result.encode()};
  };
  const std::pair<std::vector<Message>, std::string> cases[] = {
      {{{authResult, AuthRefusal{"尝试过于频繁"}.encode()}}, "尝试过于频繁"},
      {{good, {authResult, AuthRefusal{"不行"}.encode()}}, "不行"},
      {{good, {authResult, {0}}}, "连接码错误"},
      {{{authResult, acceptance().encode()}}, order},
      {{good, good}, order},
      {{{authChallenge, {0, 0}}}, "无法识别的认证请求"},
      {{{authChallenge, AuthChallenge{Bytes(31)}.encode()}}, "主机认证数据无效"},
      {{{authChallenge, AuthChallenge{Bytes(32), "", 1}.encode()}},
       "主机协议版本过旧或非 QEL Zevi 主机，请升级主机后重试"},
      {{good, {authResult, {}}}, "认证响应无效"},
      {{good, {authResult, {1, 2, 3}}}, "认证响应无效"},
      {{good, {authResult, acceptance("another code").encode()}}, identity},
      {{good, spoiled([](auto& result) { result.streams.reset(); })}, identity},
      {{good, spoiled([](auto& result) { result.streams->hostProof.clear(); })}, identity},
      {{good, spoiled([](auto& result) { result.streams->hostProof.back() ^= 1; })}, identity},
      {{good, spoiled([](auto& result) { ++result.streams->videoToken; })}, identity},
  };
  for (const auto& [messages, reason] : cases) {
    SCOPED_TRACE(reason);
    connect();
    awaitHello();
    control->send(notice, NoticePayload::encode("from a stranger"));
    for (const auto& message : messages) control->send(message.type, message.payload);
    EXPECT_TRUE(control->waitUntilClosed());
    EXPECT_EQ(client->state(), ClientState(Failed{reason}));
  }
  expectNoRetry();
  EXPECT_FALSE(seen->hasBeen(Connected{}));
  EXPECT_THAT(seen->notices, testing::IsEmpty());
  EXPECT_EQ(filePort.waiting(), 0);
}

TEST_F(ClientConnection, ARefusalArrivesFromAHostThatClosesWithoutReading) {
  for (int round = 0; round < 20; ++round) {
    seen->states.clear();
    connect();
    controlPort.accept()->send(authResult, AuthRefusal{"尝试过于频繁"}.encode());
    ASSERT_TRUE(waitUntil([&] { return seen->states.size() >= 2; }));
    ASSERT_THAT(seen->states, ElementsAre(Connecting{}, Failed{"尝试过于频繁"}));
  }
}

TEST_F(ClientConnection, ASessionEndsForGoodWhenKickedOrOnNonsense) {
  const std::pair<Bytes, std::string> cases[] = {
      {MessageChannel::frame(kicked), "当前连接已被其他设备接管"},
      {MessageChannel::frame(authResult, AuthRefusal{"不行"}.encode()), "认证握手顺序错误"},
      {{1, 0, 0, 1, 0x51}, "协议解析失败"},
  };
  for (const auto& [bytes, reason] : cases) {
    logIn();
    control->connection().send(bytes);
    control.reset();
    EXPECT_TRUE(waitUntil([&] { return seen->is(Failed{reason}); })) << reason;
  }
  expectNoRetry();
}

TEST_F(ClientConnection, BacksOffAndStartsOverAfterASession) {
  const auto start = Clock::now();
  connect();
  for (int attempt = 0; attempt < 5; ++attempt) {
    awaitHello();
    control.reset();
  }
  admit();
  EXPECT_GE(Clock::now() - start, (1 + 2 + 4 + 8 + 8) * timeouts.backOffUnit);
  control.reset();
  admit();

  EXPECT_TRUE(seen->hasBeen(Failed{"与主机的连接已断开：对端关闭了连接"}));
  EXPECT_THAT(
      retryLines(),
      ElementsAre("将在 1 秒后自动重连（第 1 次，持续重试）", "将在 2 秒后自动重连（第 2 次，持续重试）",
                  "将在 4 秒后自动重连（第 3 次，持续重试）", "将在 8 秒后自动重连（第 4 次，持续重试）",
                  "将在 8 秒后自动重连（第 5 次，持续重试）", "将在 1 秒后自动重连（第 1 次，持续重试）"));
}

TEST_F(ClientConnection, RetriesADeadPortUntilToldToStop) {
  connect();
  client->disconnect();
  client->connect("127.0.0.1", code, 1, 1);
  ASSERT_TRUE(waitUntil([&] { return seen->logged("连接失败：") >= 2; }));
  EXPECT_TRUE(controlPort.accept()->waitUntilClosed()) << "the abandoned attempt must not linger";

  client->disconnect();
  ASSERT_TRUE(waitUntil([&] { return seen->is(Idle{}); }));
  const auto states = seen->states.size();
  runFor(100ms);
  EXPECT_EQ(seen->states.size(), states);
}

TEST_F(ClientConnection, AMuteHostTimesOutAndIsTriedAgain) {
  timeouts.handshake = 50ms;
  connect();
  EXPECT_TRUE(waitUntil([&] { return seen->logged("认证超时，请检查主机地址、防火墙和连接码") >= 2; }));
}

TEST_F(ClientConnection, PongsKeepTheSessionAliveAndSilenceEndsIt) {
  timeouts.heartbeat = 2s;
  logIn();
  for (const auto until = Clock::now() + 3s; Clock::now() < until;)
    control->send(pong, control->take(ping).value());
  EXPECT_TRUE(seen->is(Connected{}));
  EXPECT_GT(seen->stats.back().rttMs, 0);

  EXPECT_TRUE(control->waitUntilClosed());
  admit();
  EXPECT_TRUE(seen->hasBeen(Failed{"与主机的连接已断开：主机响应超时"}));
  EXPECT_THAT(seen->log, Contains("主机心跳超时，正在尝试重连"));
}

TEST_F(ClientConnection, SwitchingReconnectionOffStopsARetryButNotAFirstAttempt) {
  connect();
  client->setAutoReconnect(false);
  admit();
  client->setAutoReconnect(true);
  control.reset();
  awaitHello();
  client->setAutoReconnect(false);
  EXPECT_TRUE(control->waitUntilClosed());
  EXPECT_EQ(client->state(), ClientState(Idle{}));
  EXPECT_TRUE(waitUntil([&] { return seen->logged("已停止自动重连") == 1; }));
}

TEST_F(ClientConnection, SwitchingReconnectionOffCancelsThePlannedRetry) {
  timeouts.backOffUnit = 1s;
  logIn();
  control.reset();
  ASSERT_TRUE(waitUntil([&] { return seen->logged("将在") == 1; }));
  client->setAutoReconnect(false);
  runFor(1200ms);
  EXPECT_EQ(client->state(), ClientState(Idle{}));
}

TEST_F(ClientConnection, DroppingTheServiceClosesItsConnections) {
  logIn();
  confirmFileConnection();
  client.reset();
  EXPECT_TRUE(control->waitUntilClosed());
  EXPECT_TRUE(file->waitUntilClosed());
}

TEST_F(ClientConnection, SendsInputAndFollowsTheDisplays) {
  logIn();
  const auto event = RemoteInputEvent::key(36, true, ModifierFlag::shift);
  client->send(event);
  client->selectDisplay(99);
  client->selectDisplay(6);
  EXPECT_EQ(control->take(input), event.encode());
  EXPECT_EQ(control->take(selectDisplay), DisplayIDPayload::encode(6));

  const std::vector<DisplayInfo> replaced = {{.id = 7, .name = "new"}};
  control->send(displayList, DisplayInfo::encodeList(replaced));
  control->send(activeDisplay, DisplayIDPayload::encode(7));
  settle();
  EXPECT_EQ(seen->displays, replaced);
  EXPECT_THAT(seen->activeDisplayIDs, ElementsAre(5, 6, 6, 7));
}

TEST_F(ClientConnection, MalformedMessagesChangeNothing) {
  logIn();
  settle();
  const auto before = *seen;
  for (int type = 0; type < 256; ++type) {
    const auto kind = static_cast<MessageType>(type);
    if (kind == authChallenge || kind == authResult || kind == kicked) continue;
    control->send(kind);
    if (kind != audioConfig) control->send(kind, Bytes{0xFF, 0xFF, 0xFF});
  }
  control->send(notice, NoticePayload::encode(std::string(2049, 'x')));
  control->send(displayList,
                DisplayInfo::encodeList(std::vector<DisplayInfo>{{.name = std::string(70'000, 'x')}}));
  settle();
  const auto reports = [](const ClientRecorder& r) {
    return std::tie(r.states, r.formats, r.activeDisplayIDs, r.hostInfos, r.clipboards, r.notices);
  };
  EXPECT_EQ(reports(*seen), reports(before));
}

TEST_F(ClientConnection, AFloodIsHeldBackWhileTheMainThreadIsBusy) {
  constexpr int batches = 400, perBatch = 1000;
  logIn();
  Bytes batch;
  for (int i = 0; i < perBatch; ++i) {
    std::ranges::copy(MessageChannel::frame(activeDisplay, Bytes(100, 1)), std::back_inserter(batch));
  }
  for (int i = 0; i < batches; ++i) control->connection().send(batch);

  // Without running the main loop, until the flood has stopped moving.
  auto unsent = control->connection().pendingBytes();
  do {
    std::this_thread::sleep_for(500ms);
  } while (std::exchange(unsent, control->connection().pendingBytes()) != unsent);
  EXPECT_GT(unsent, 0);

  EXPECT_TRUE(waitUntil([&] { return seen->activeDisplayIDs.size() > batches * perBatch; }, 300s));
}

TEST(HostProbe, TellsWhatAnswered) {
  using namespace hostProbe;
  const auto silent = "主机未响应，请检查地址、防火墙和本地网络权限";
  const Message greeting{authChallenge, AuthChallenge{Bytes(3), "studio", 9}.encode()};
  const std::pair<std::vector<Message>, HostProbeResult> cases[] = {
      {{{notice, {}}, greeting, {authResult, {0}}}, Success{"studio"}},
      {{{authResult, {1}}}, Success{"QEL 主机"}},
      {{{authResult, AuthRefusal{"太多"}.encode()}}, Failure{"太多"}},
      {{{authResult, {}}}, Failure{"主机拒绝了连接"}},
      {{{authChallenge, AuthChallenge{Bytes(65), "studio"}.encode()}}, Failure{"主机响应格式异常"}},
      {{}, Failure{silent}},
  };
  Listener listener;
  for (const auto& [messages, expected] : cases) {
    auto result = std::async(std::launch::async, probeHost, "127.0.0.1", listener.port(), 10min);
    auto host = listener.accept();
    EXPECT_EQ(host->take(MessageType::hello), (Hello{2, "QEL Probe", 1, 1}.encode()));
    for (const auto& message : messages) host->send(message.type, message.payload);
    host.reset();
    EXPECT_EQ(result.get(), expected);
  }
  EXPECT_EQ(probeHost("127.0.0.1", listener.port(), 500ms), HostProbeResult(Failure{silent}));
  EXPECT_THAT(std::get<Failure>(probeHost("127.0.0.1", 1, 1s)).reason, testing::StartsWith("连接失败："));
}

}  // namespace
}  // namespace qel::test
