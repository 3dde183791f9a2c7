#include "EndToEnd/Services/BadNetwork.h"
#include "EndToEnd/Services/ServicePair.h"
#include "Support/Files.h"
#include "Support/InputRecorder.h"

namespace qel::test {
namespace {

using namespace testing;

/// Each test ends a session in which a key, a modifier and a button are held and a file is under way in each
/// direction.
class Ending : public ServicePair {
 protected:
  void SetUp() override {
    clientTimeouts.backOffUnit = 10ms;
    ASSERT_TRUE(connect(/*autoReconnect=*/true));
    client->send(RemoteInputEvent::mouseButton(0, true, 1));
    client->send(RemoteInputEvent::key(0, true, ModifierFlag::shift));
    for (const auto* name : {"up", "down"}) std::filesystem::resize_file(outbox.write(name, ""), 8ull << 30);
    client->sendFile(outbox.path() / "up");
    host->sendFile(outbox.path() / "down");
    ASSERT_TRUE(waitUntil([&] { return desktop.held().size() == 3 && receivedFiles().size() == 2; }));
  }

  bool nothingIsLeft() {
    return waitUntil([&] { return desktop.held().empty() && receivedFiles().empty(); });
  }

  static void expectKicked(const ClientRecorder& controller, const std::string& notice) {
    const clientState::Failed kicked{"当前连接已被其他设备接管"};
    EXPECT_TRUE(waitUntil([&] { return controller.is(kicked); }));
    EXPECT_THAT(controller.notices, ElementsAre(notice));
    runFor(300ms);
    EXPECT_TRUE(controller.is(kicked)) << "it must not fight its way back in";
  }

  InputRecorder desktop;
  TemporaryFolder outbox;
};

TEST_F(Ending, TheControllerLeaves) {
  client->disconnect();
  EXPECT_TRUE(hostBecomes(hostState::Waiting{}));
  EXPECT_TRUE(nothingIsLeft());
  EXPECT_TRUE(hostLogs("发送文件失败："));
}

TEST_F(Ending, TheHostsUserKicksTheController) {
  host->disconnectClient("主机已断开连接");
  expectKicked(*clientSaw, "主机已断开连接");
  EXPECT_TRUE(nothingIsLeft());
  EXPECT_TRUE(hostLogs("控制端已断开：主机已断开连接"));
  EXPECT_EQ(host->state(), HostState(hostState::Waiting{}));
}

TEST_F(Ending, AnotherControllerTakesOver) {
  const auto first = client;
  const auto firstSaw = clientSaw;
  hostSaw->states.clear();
  ASSERT_TRUE(connect());

  expectKicked(*firstSaw, "当前连接已被新设备（" + client->localName() + "）接管");
  EXPECT_TRUE(nothingIsLeft());
  EXPECT_THAT(hostSaw->states, ElementsAre(hostState::Connected{client->localName()}));
  EXPECT_EQ(hostSaw->logged("控制端已断开"), 0);
}

TEST_F(Ending, AQuittingHostHasCleanedUpByTheTimeItReturns) {
  hostSaw->states.clear();
  ASSERT_TRUE(host->stopAndWait(30s));
  EXPECT_THAT(desktop.held(), IsEmpty());
  EXPECT_THAT(receivedFiles(), Not(Contains("up")));

  EXPECT_TRUE(nothingIsLeft());
  flushReports();
  EXPECT_THAT(hostSaw->states, ElementsAre(hostState::Stopped{}));
  EXPECT_THAT(clientSaw->notices, IsEmpty());
}

/// Whichever side runs out of patience first, the other hears nothing of it.
class EndingInSilence : public Ending, public WithParamInterface<bool> {
 protected:
  void SetUp() override {
    controlPort = network->port();
    clientTimeouts.tick = 100ms;
    (hostNoticesFirst() ? hostTimeouts.heartbeat : clientTimeouts.heartbeat) = 5s;
    Ending::SetUp();
  }

  bool hostNoticesFirst() const { return GetParam(); }

  const std::shared_ptr<BadNetwork> network = BadNetwork::create();
};

TEST_P(EndingInSilence, TheControllerComesBackToACleanHost) {
  network->cut();
  if (hostNoticesFirst()) {
    EXPECT_TRUE(hostBecomes(hostState::Waiting{}));
    EXPECT_TRUE(nothingIsLeft());
    network->mend();
  } else {
    EXPECT_TRUE(clientLogs("与主机的连接已断开：主机响应超时"));
  }

  ASSERT_TRUE(clientLogs("文件通道已就绪", 2));
  EXPECT_TRUE(nothingIsLeft());
  client->send(RemoteInputEvent::key(1, true, 0));
  EXPECT_TRUE(desktop.waitFor("press s"));
  const Canvas painted(0, 0, rightMonitorX, 1080, green);
  EXPECT_TRUE(shows(green));
}

INSTANTIATE_TEST_SUITE_P(, EndingInSilence, Bool(),
                         [](const auto& info) { return info.param ? "HostFirst" : "ControllerFirst"; });

}  // namespace
}  // namespace qel::test
