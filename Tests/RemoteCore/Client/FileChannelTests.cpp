#include <fstream>

#include "ClientFixture.h"
#include "Platform/Pasteboard.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"
#include "RemoteCore/Transfer/TransferPayload.h"
#include "RemoteCore/Wire/ClipboardContent.h"

namespace qel::test {
namespace {

using enum MessageType;

class ClientFiles : public ClientFixture {
 protected:
  bool acceptsFile() {
    std::ofstream(outgoing) << "hello";
    std::optional<bool> answer;
    client->sendFile(outgoing, [&](bool isAccepted) { answer = isAccepted; });
    return waitUntil([&] { return answer.has_value(); }) && *answer;
  }

  void beginIncoming() {
    file->send(fileBegin, TransferPayload::begin(9, partial.filename().string(), 100));
    file->send(fileChunk, TransferPayload::chunk(9, Bytes(50)));
    ASSERT_TRUE(waitUntil([&] { return exists(partial); }));
  }

  const std::filesystem::path outgoing = defaultTransferDirectory().parent_path() / "outgoing.txt";
  const std::filesystem::path partial = defaultTransferDirectory() / "partial.bin";
};

TEST_F(ClientFiles, SendsOnlyOnAConfirmedConnection) {
  logIn();
  ASSERT_TRUE(waitUntil([&] { return seen->logged("文件通道已建立") == 1; }));
  EXPECT_FALSE(acceptsFile());

  confirmFileConnection();
  EXPECT_TRUE(acceptsFile());
  EXPECT_EQ(TransferPayload::decodeBegin(file->take(fileBegin).value())->name, "outgoing.txt");
  EXPECT_TRUE(file->take(fileEnd));
  EXPECT_TRUE(waitUntil([&] { return seen->logged("文件已发送：outgoing.txt") == 1; }));
  EXPECT_TRUE(seen->transfers.back().finished);

  file.reset();
  EXPECT_TRUE(waitUntil([&] { return !client->isFileChannelReady(); }));
  EXPECT_FALSE(acceptsFile());
  EXPECT_TRUE(seen->is(clientState::Connected{}));
}

TEST_F(ClientFiles, TriesThreeTimesToBeConfirmed) {
  timeouts.fileConfirmation = 30ms;
  timeouts.fileRetry = 5ms;
  logIn();
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_TRUE(filePort.accept()->waitUntilClosed());
  EXPECT_TRUE(waitUntil([&] { return seen->logged("文件通道认证失败，已停止重试") == 1; }));
  EXPECT_THAT(seen->log, testing::IsSupersetOf(
                             {"文件通道未确认，正在重连（第 1 次）", "文件通道未确认，正在重连（第 2 次）"}));
  runFor(100ms);
  EXPECT_EQ(filePort.waiting(), 0);
}

TEST_F(ClientFiles, NoEndingLeavesAPartialFile) {
  const std::function<void()> endings[] = {
      [&] { file.reset(); },
      [&] {
        file->connection().send({0xFF, 0, 0, 0, 0x23});
      },
      [&] { control->send(kicked); },
      [&] {
        client->cancelTransfer(9);
        EXPECT_EQ(file->take(fileCancel), TransferPayload::end(9));
      },
      [&] {
        file->send(fileChunk, TransferPayload::chunk(9, Bytes(51)));
        EXPECT_EQ(file->take(fileCancel), TransferPayload::end(9));
        EXPECT_TRUE(waitUntil([&] { return seen->logged("接收文件失败：文件超出声明大小") == 1; }));
      },
      [&] {
        EXPECT_TRUE(client->disconnectAndWait(30s));
        EXPECT_FALSE(exists(partial));
      },
  };
  for (const auto& end : endings) {
    SCOPED_TRACE(&end - endings);
    logIn();
    confirmFileConnection();
    beginIncoming();
    end();
    ASSERT_TRUE(waitUntil([&] { return !exists(partial); }));
    client->disconnect();
  }
}

class ClientClipboard : public ClientFixture {
 protected:
  ClientClipboard() { setenv("QEL_CLIPBOARD_PASTEBOARD", "client", 1); }

  static Bytes payloadOf(const std::string& text) {
    return ClipboardPayload::encode(ClipboardContent::text(text));
  }

  void expectNothingCrosses() {
    pasteboard->setText("private");
    control->send(clipboard, payloadOf("unwanted"));
    settle();
    runFor(1s);
    EXPECT_EQ(pasteboard->text(), "private");
    EXPECT_EQ(control->count(clipboard), 0);
  }

  const std::shared_ptr<Pasteboard> pasteboard = Pasteboard::named("client");
};

TEST_F(ClientClipboard, UsesTheFileConnectionOnceItIsReady) {
  const auto exchangeWith = [&](ScriptedPeer& peer, const std::string& text) {
    peer.send(clipboard, payloadOf("theirs " + text));
    EXPECT_TRUE(waitUntil([&] { return pasteboard->text() == "theirs " + text; }));
    pasteboard->setText("ours " + text);
    EXPECT_EQ(peer.take(clipboard), payloadOf("ours " + text));
  };
  logIn();
  exchangeWith(*control, "early");
  confirmFileConnection();

  std::string tooLong;
  while (tooLong.size() <= 1'000'000) tooLong += "字";
  pasteboard->setText(tooLong);
  EXPECT_TRUE(waitUntil([&] { return seen->logged("剪贴板文本超过 1 MB，未同步") == 1; }));

  exchangeWith(*file, "late");
  EXPECT_THAT(seen->clipboards, testing::ElementsAre("文本", "文本"));
}

TEST_F(ClientClipboard, NeedsBothSwitches) {
  connect();
  client->setClipboardEnabled(false);
  admit();
  expectNothingCrosses();

  client->setClipboardEnabled(true);
  control.reset();
  admit(acceptance(code, false));
  expectNothingCrosses();
}

}  // namespace
}  // namespace qel::test
