#include <deque>

#include "RemoteCore/Host/ScriptedController.h"
#include "RemoteCore/Transfer/TransferPayload.h"

namespace qel::test {
namespace {

using namespace testing;

class FileChannel : public ControlledHost {
 protected:
  static Bytes clipboardText(const std::string& text) {
    return ClipboardPayload::encode(ClipboardContent::text(text));
  }

  static bool leavePartialFile(ScriptedPeer& files) {
    files.send(MessageType::fileBegin, TransferPayload::begin(7, "partial", 100));
    files.send(MessageType::fileChunk, TransferPayload::chunk(7, Bytes(10)));
    return waitUntil([] { return !receivedFiles().empty(); });
  }
};

TEST_F(FileChannel, NeedsTheTokenAndTheAddressOfTheControllerInCharge) {
  startHost();
  EXPECT_FALSE(ScriptedController::openFileConnection(0));

  ASSERT_TRUE(logIn());
  const auto formerToken = controller->acceptance.streams->fileToken;
  ASSERT_TRUE(logIn());
  const auto& tokens = controller->acceptance.streams.value();
  for (const auto wrong : {formerToken, tokens.videoToken, controller->acceptance.sessionToken}) {
    EXPECT_FALSE(ScriptedController::openFileConnection(wrong));
  }
  EXPECT_FALSE(ScriptedController::openFileConnection(tokens.fileToken, "127.0.0.2"));

  // The right token comes too late behind anything else.
  for (const auto& first : {Message{MessageType::fileBegin, TransferPayload::begin(1, "smuggled", 0)},
                            Message{MessageType::ping, FileHelloPayload::encode(tokens.fileToken)},
                            Message{MessageType::fileHello, Bytes(7)}}) {
    ScriptedPeer stranger(dial(Ports::file));
    stranger.send(first.type, first.payload);
    stranger.send(MessageType::fileHello, FileHelloPayload::encode(tokens.fileToken));
    EXPECT_FALSE(stranger.take(MessageType::fileReady));
  }
  EXPECT_EQ(hostSaw->logged("开始接收文件"), 0);
  EXPECT_TRUE(controller->openFileConnection());
}

TEST_F(FileChannel, StrangersNeitherPileUpNorDisplaceTheVerifiedConnection) {
  ASSERT_TRUE(logIn());
  const auto files = controller->openFileConnection();
  std::deque<ScriptedPeer> strangers;
  for (int count = 0; count < 9; ++count) strangers.emplace_back(dial(Ports::file));
  EXPECT_TRUE(strangers[0].waitUntilClosed());

  host->cancelTransfer(99);
  EXPECT_EQ(files->take(MessageType::fileCancel), TransferPayload::end(99));
  EXPECT_FALSE(strangers[1].isClosed());
  host->disconnectClient("再见");
  EXPECT_TRUE(strangers[8].waitUntilClosed() && files->waitUntilClosed());
}

TEST_F(FileChannel, TheDeadlineEndsOnlyConnectionsThatProvedNothing) {
  hostTimeouts.authentication = 3s;
  ASSERT_TRUE(logIn());
  const auto files = controller->openFileConnection();
  ASSERT_TRUE(files);
  EXPECT_TRUE(ScriptedPeer(dial(Ports::file)).waitUntilClosed());
  EXPECT_TRUE(controller->ping());
  EXPECT_TRUE(leavePartialFile(*files));
}

TEST_F(FileChannel, APartialFileGoesWithItsConnection) {
  ASSERT_TRUE(logIn());
  const auto first = controller->openFileConnection();
  ASSERT_TRUE(leavePartialFile(*first));

  auto second = controller->openFileConnection();
  EXPECT_TRUE(first->waitUntilClosed());
  ASSERT_TRUE(waitUntil([] { return receivedFiles().empty(); }));

  ASSERT_TRUE(leavePartialFile(*second));
  second.reset();
  EXPECT_TRUE(waitUntil([] { return receivedFiles().empty(); }));

  std::optional<bool> accepted;
  host->sendFile("/etc/passwd", [&](bool was) { accepted = was; });
  ASSERT_TRUE(waitUntil([&] { return accepted.has_value(); }));
  EXPECT_FALSE(*accepted);
  EXPECT_THAT(hostSaw->log, IsSupersetOf({"文件通道未就绪，请确认控制端已连接", "文件通道未就绪"}));
}

TEST_F(FileChannel, AFileThatCannotBeReceivedIsLoggedAndCancelled) {
  ASSERT_TRUE(logIn());
  const auto files = controller->openFileConnection();
  ASSERT_TRUE(leavePartialFile(*files));
  files->send(MessageType::fileEnd, TransferPayload::end(7));
  EXPECT_EQ(files->take(MessageType::fileCancel), TransferPayload::end(7));
  EXPECT_TRUE(hostLogs("接收文件失败：文件不完整（10/100 字节），已删除"));
}

TEST_F(FileChannel, APeersNamesCannotForgeALogLine) {
  const std::string forged = "x\n[HOST] forged\r\x1b[2K";
  const std::string shown = R"(x\n[HOST] forged\r\x1b[2K)";
  startHost();
  testing::internal::CaptureStdout();
  const bool loggedIn = controller.emplace().logIn(testCode, 2, forged);
  const auto files = loggedIn ? controller->openFileConnection() : nullptr;
  if (files) files->send(MessageType::fileBegin, TransferPayload::begin(1, forged, 100));
  const bool seen = hostLogs("开始接收文件");
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(files && seen);

  EXPECT_THAT(output, Not(HasSubstr("\n[HOST] forged")));
  EXPECT_THAT(output, HasSubstr("[HOST] 控制端 " + shown));
  EXPECT_THAT(output, HasSubstr("[HOST] 开始接收文件 " + shown));
  EXPECT_THAT(hostSaw->log, Contains(StartsWith("开始接收文件 " + shown)));
  for (const auto& line : hostSaw->log) EXPECT_THAT(line, Not(HasSubstr("\n"))) << line;
}

TEST_F(FileChannel, TheClipboardUsesItOnceItIsThere) {
  ASSERT_TRUE(logIn() && controller->ping());
  controller->send(MessageType::clipboard, clipboardText("in 1"));
  EXPECT_TRUE(waitUntil([] { return pastedText() == "in 1"; }));
  copyText("out 1");
  EXPECT_EQ(controller->take(MessageType::clipboard), clipboardText("out 1"));

  const auto files = controller->openFileConnection();
  files->send(MessageType::clipboard, clipboardText("in 2"));
  EXPECT_TRUE(waitUntil([] { return pastedText() == "in 2"; }));
  host->sendClipboardContent(ClipboardContent::text(std::string(1'000'001, 'x')));
  copyText("out 2");
  EXPECT_EQ(files->take(MessageType::clipboard), clipboardText("out 2"));

  EXPECT_TRUE(hostLogs("剪贴板文本超过 1 MB，未同步"));
  EXPECT_EQ(hostSaw->logged("已同步控制端剪贴板文本"), 2);
  EXPECT_THAT(hostSaw->clipboards, ElementsAre("文本", "文本"));
}

TEST_F(FileChannel, NoClipboardCrossesWhileTheSwitchIsOff) {
  ASSERT_TRUE(logIn());
  change([](auto& to) { to.clipboardEnabled = false; });
  copyText("private");
  host->sendClipboardContent(ClipboardContent::text("private"));
  controller->send(MessageType::clipboard, clipboardText("unwanted"));
  runFor(800ms);
  ASSERT_TRUE(controller->ping());
  EXPECT_EQ(pastedText(), "private");
  EXPECT_EQ(controller->count(MessageType::clipboard), 0);
}

}  // namespace
}  // namespace qel::test
