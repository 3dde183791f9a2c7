#include "RemoteCore/Host/ScriptedController.h"
#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Transport/TCPServer.h"
#include "Support/InputRecorder.h"

namespace qel::test {
namespace {

using namespace testing;
using namespace hostState;

using Lifecycle = ControlledHost;

TEST_F(Lifecycle, StartingOrStoppingTwiceReportsOnce) {
  makeHost();
  host->stop();
  host->start();
  host->start();
  ScriptedController waiting;
  ASSERT_TRUE(waiting.greet());
  host->stop();
  host->stop();

  EXPECT_TRUE(waiting.waitUntilClosed());
  flushReports();
  EXPECT_THAT(hostSaw->states, ElementsAre(Starting{}, Waiting{}, Stopped{}));
  EXPECT_THAT(hostSaw->log, ElementsAre("主机已就绪，控制端口 17999，视频端口 18000",
                                        "收到来自 127.0.0.1 的连接", "主机已停止"));
  EXPECT_THAT(hostSaw->displays, SizeIs(2));
}

TEST_F(Lifecycle, AFailedStartFreesThePortsItHadOpened) {
  makeHost();
  {
    const UDPChannel squatter(Ports::audio, 4096);
    EXPECT_THROW(host->start(), SocketError);
    EXPECT_NO_THROW(TCPServer{Ports::control});
  }
  host->start();
  flushReports();
  const auto bindFailed = VariantWith<Failed>(Field(&Failed::reason, StartsWith("端口绑定失败：")));
  EXPECT_THAT(hostSaw->states, ElementsAre(Starting{}, bindFailed, Starting{}, Waiting{}));
  EXPECT_TRUE(logIn());
}

TEST_F(Lifecycle, ADroppedHostEndsItsSessionAndFreesItsPorts) {
  ASSERT_TRUE(logIn() && controller->acceptFormat());
  host.reset();
  EXPECT_TRUE(controller->waitUntilClosed());
  EXPECT_EQ(controller->count(MessageType::kicked), 0);
  EXPECT_TRUE(
      waitUntil([] { return shell("ss -Hltun 'sport >= 17999 and sport <= 18002'").output.empty(); }));
}

TEST_F(Lifecycle, ASilentControllerIsReleasedWithItsKeys) {
  hostTimeouts.heartbeat = 3s;
  InputRecorder desktop;
  ASSERT_TRUE(logIn());
  controller->send(MessageType::input, RemoteInputEvent::key(0, true, 0).encode());
  const auto chatter = [&](MessageType type) {
    const auto connection = controller->connection().shared_from_this();
    return mainQueue().repeat(50ms, [=] { sendMessage(*connection, type); });
  };

  // Even a message that the host has no use for is a sign of life.
  auto chatting = chatter(MessageType::notice);
  ASSERT_TRUE(waitUntil([&] { return hostSaw->stats.size() >= 5; }));
  EXPECT_THAT(desktop.held(), ElementsAre("a"));

  chatting = chatter(MessageType::hello);
  EXPECT_TRUE(controller->waitUntilClosed());
  EXPECT_TRUE(hostLogs("控制端心跳超时，已自动释放连接"));
  EXPECT_TRUE(hostLogs("控制端已断开：心跳超时"));
  EXPECT_TRUE(hostBecomes(Waiting{}));
  EXPECT_TRUE(waitUntil([&] { return desktop.held().empty(); }));
  EXPECT_TRUE(
      waitUntil([&] { return !hostSaw->stats.back().clientName && hostSaw->stats.back().codec.empty(); }));
}

TEST_F(Lifecycle, MalformedMessagesChangeNothing) {
  InputRecorder desktop;
  ASSERT_TRUE(logIn());
  auto oversizedKey = RemoteInputEvent::key(0, true, 0).encode();
  oversizedKey.resize(33);
  const std::vector<Message> messages{
      {MessageType::ping, Bytes(7)},
      {MessageType::ping, Bytes(9)},
      {MessageType::input, oversizedKey},
      {MessageType::input, {4}},
      {MessageType::selectDisplay, {0, 0}},
      {MessageType::selectDisplay, DisplayIDPayload::encode(0)},
      {MessageType::clipboard, {9, 9}},
      {MessageType::hello, Hello{3}.encode()},
      {MessageType::authResponse, Bytes(32)},
      {MessageType::fileBegin, Bytes(16)},
      {MessageType::kicked, {}},
      {MessageType{0x7F}, {1}},
  };
  for (const auto& message : messages) controller->send(message.type, message.payload);
  controller->send(MessageType::input, RemoteInputEvent::mouseMove(0.25, 0.25).encode());

  ASSERT_TRUE(controller->ping());
  ASSERT_TRUE(desktop.waitFor("move 480,270"));
  EXPECT_THAT(desktop.actions(), IsEmpty());
  EXPECT_EQ(controller->count(MessageType::activeDisplay), 1);
  EXPECT_EQ(controller->count(MessageType::authResult), 0);
  EXPECT_THAT(hostSaw->clipboards, IsEmpty());
  EXPECT_THAT(receivedFiles(), IsEmpty());
}

}  // namespace
}  // namespace qel::test
