/*
 * Sends files between two FileExchange objects over a connected pair of TCP connections. Each Side
 * joins one end to an exchange, a journal, a queue and an inbox: messages pass from the connection
 * to the exchange, whose log lines and progress end up in the journal. Tests start a transfer,
 * wait for expected journal lines and then inspect the inbox. Some tests replace one side with
 * hand-made messages to force an order or a payload that an exchange would not produce.
 */
#include <fmt/format.h>
#include <sys/xattr.h>

#include "RemoteCore/Transfer/FileExchange.h"
#include "RemoteCore/Transfer/Journal.h"
#include "Support/Files.h"
#include "Support/Link.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::IsEmpty;
using testing::StartsWith;

/// What a service makes of its file connection.
struct Side {
  Side(
      const std::shared_ptr<TCPConnection>& connection, bool logsSizes, Work onProgress = [] {}) {
    // The record is written before onProgress runs, so a callback that blocks still leaves its
    // record in the journal.
    const auto progress = [onProgress, write = journal->recordWriter()](const TransferProgress& record) {
      write(record);
      onProgress();
    };
    exchange = FileExchange::create({journal->lineWriter(), journal->lineWriter(), progress, logsSizes},
                                    inbox.path());
    exchange->attach(connection);
    // The handlers share ownership of the exchange and the counter and do not capture this,
    // because the connection may keep them longer than the Side exists.
    startMessaging(connection, queue,
                   {.onMessage =
                        [files = exchange, count = receivedBytes](const Message& message) {
                          *count += message.payload.size();
                          files->handle(message);
                        },
                    .onClose = [files = exchange](const auto&) { files->detach(); }});
  }

  // Waits for the first record since the list was last cleared and returns its id. A test that
  // starts another transfer must clear the records first, or it gets the old id.
  std::uint32_t runningID() {
    EXPECT_TRUE(waitUntil([&] { return !journal->records.empty(); }));
    return journal->records.at(0).id;
  }

  TemporaryFolder inbox;
  SerialQueue queue{"control"};
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  // Counts payload bytes before the exchange handles them. It is atomic because the message
  // handler adds to it while the test reads it.
  std::shared_ptr<std::atomic<std::size_t>> receivedBytes = std::make_shared<std::atomic<std::size_t>>();
  std::shared_ptr<FileExchange> exchange;
};

class FileExchangeTest : public testing::Test {
 protected:
  // The sides are locals of each test and already gone here, but the handlers still hold their
  // exchanges until the connections close.
  ~FileExchangeTest() override {
    link.near->close();
    link.far->close();
  }

  /// Takes longer to send than any test runs.
  fs::path endlessFile() {
    const auto path = outbox.write("endless", "");
    // Extending an empty file makes it sparse, so its 8 GiB take hardly any disk space. One byte
    // more would be refused as too large.
    fs::resize_file(path, 8ULL << 30);
    return path;
  }

  TemporaryFolder outbox;
  Link link;
};

TEST_F(FileExchangeTest, MovesFilesOfEverySizeByteForByte) {
  Side host(link.far, true), client(link.near, false);
  // These sizes give no chunk, one full chunk, a full chunk with one byte after it, and 229
  // chunks.
  for (const std::size_t size : {0, 131072, 131073, 30'000'000}) {
    const auto name = fmt::format("文件 {}.bin", size);
    const auto content = noise(size);
    ASSERT_TRUE(client.exchange->sendFile(outbox.write(name, content)));
    EXPECT_LINES(client.journal, "finished", "文件已发送：" + name);
    EXPECT_LINES(host.journal, fmt::format("开始接收文件 {}（{} 字节）", name, size), "finished",
                 "已接收文件：" + name,
                 fmt::format("已接收文件 {}，保存在 {}", name, host.inbox.path().string()));

    const auto stored = host.inbox.path() / name;
    EXPECT_TRUE(readFile(stored) == content) << size;
    EXPECT_EQ(fs::status(stored).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    char mark[64] = {};
    // The attribute holds 23 bytes without a terminator; the zeroed buffer supplies the one that
    // the string comparison needs.
    EXPECT_EQ(getxattr(stored.c_str(), "user.com.apple.quarantine", mark, sizeof mark), 23);
    EXPECT_STREQ(mark, "0081;00000000;QEL Zevi;");
  }
}

TEST_F(FileExchangeTest, ACancelFromEitherSideEndsTheTransferOnBoth) {
  Side host(link.far, true), client(link.near, false);
  // The host sends in both rounds, so the first cancel comes from the sender and the second from
  // the receiver.
  for (Side* canceller : {&host, &client}) {
    canceller->journal->records.clear();
    host.exchange->sendFile(endlessFile());
    // Both sides know a transfer by the same id, so the canceller can use the one from its own
    // journal. A cancel gives only "failed", without a line for a reason.
    canceller->exchange->cancelTransfer(canceller->runningID());
    EXPECT_LINES(host.journal, "failed");
    EXPECT_LINES(client.journal, "开始接收文件 endless", "failed");
    EXPECT_THAT(client.inbox.names(), IsEmpty());
  }
}

TEST_F(FileExchangeTest, AClosedConnectionFailsTheTransferOnBothSides) {
  Side host(link.far, true), client(link.near, false);
  host.exchange->sendFile(endlessFile());
  // The id is not needed; the call waits until the client has begun to receive, so the close hits
  // a running transfer.
  client.runningID();
  link.near->close();
  EXPECT_LINES(host.journal, "发送文件失败：连接已断开，文件传输中断", "failed");
  EXPECT_LINES(client.journal, "开始接收文件 endless", "failed");
  EXPECT_THAT(client.inbox.names(), IsEmpty());
  // Once the connection is gone, sendFile() refuses by its return value.
  EXPECT_FALSE(host.exchange->sendFile(endlessFile()));
}

TEST_F(FileExchangeTest, TheReceiversRefusalOrFailureReachesTheSender) {
  Side host(link.far, true), client(link.near, false);
  host.exchange->allowsIncomingFiles = false;
  client.exchange->sendFile(endlessFile());
  EXPECT_LINES(host.journal, "已拒绝文件接收（主机设置关闭）：endless");
  EXPECT_LINES(client.journal, "failed");
  EXPECT_THAT(host.inbox.names(), IsEmpty());

  host.exchange->allowsIncomingFiles = true;
  // Works only because the inbox is empty, as remove() does not delete a folder with content. The
  // receiver accepts the file but cannot create it.
  fs::remove(host.inbox.path());
  client.exchange->sendFile(endlessFile());
  EXPECT_LINES(host.journal, StartsWith("开始接收文件"), "接收文件失败：无法创建文件：endless", "failed");
  EXPECT_LINES(client.journal, "failed");
}

TEST_F(FileExchangeTest, ARefusalThatComesAfterASmallFileHasLeftTakesItsSuccessBack) {
  Side client(link.near, false);
  // Nothing reads at the far end yet, but a single byte fits into the connection, so the sender
  // already reports success.
  client.exchange->sendFile(outbox.write("small", "x"));
  EXPECT_LINES(client.journal, "finished", "文件已发送：small");

  Side host(link.far, true);
  // The cancel is sent by hand for a transfer that has finished. The client must still know the id
  // and follow its success with a failure.
  sendMessage(*link.far, MessageType::fileCancel, TransferPayload::end(client.runningID()));
  EXPECT_LINES(client.journal, "failed");
  EXPECT_EQ(client.journal->records.back().id, client.runningID());
}

TEST_F(FileExchangeTest, AnIDThatBothDirectionsUseConfusesNeither) {
  Side client(link.near, false);
  const auto peer = std::make_shared<Journal>();
  // This peer only records messages, so the client gets no answers except those that the test
  // sends.
  peer->listen(link.far);
  const auto announce = [&](std::uint32_t id) {
    // Announces one byte that never follows, so the incoming file stays open until it is
    // cancelled.
    sendMessage(*link.far, MessageType::fileBegin, TransferPayload::begin(id, "theirs", 1));
    EXPECT_LINES(client.journal, "开始接收文件 theirs");
  };

  // The peer cancels its own file; ours of the same id stays complete.
  client.exchange->sendFile(outbox.write("ours", "x"));
  EXPECT_LINES(client.journal, "finished", "文件已发送：ours");
  const auto id = client.runningID();
  announce(id);
  // Our file of this id is complete, so the cancel must go to the incoming one that is still
  // running.
  sendMessage(*link.far, MessageType::fileCancel, TransferPayload::end(id));
  EXPECT_LINES(client.journal, "failed");
  EXPECT_EQ(client.journal->records.back().fileName, "theirs");

  // With both running a cancel can mean either, so both stop, and the peer hears of it.
  announce(id + 1);
  // The clash relies on the client giving its second file the next id, which is the one just
  // announced.
  client.exchange->sendFile(endlessFile());
  sendMessage(*link.far, MessageType::fileCancel, TransferPayload::end(id + 1));
  EXPECT_LINES(client.journal, "failed", "failed");
  EXPECT_TRUE(peer->receives(MessageType::fileCancel));
  EXPECT_THAT(client.inbox.names(), IsEmpty());
}

TEST_F(FileExchangeTest, IgnoresMalformedMessagesAndOversizedChunks) {
  Side client(link.near, false);
  sendMessage(*link.far, MessageType::fileBegin, TransferPayload::begin(0, "a", 131073));
  for (const auto type :
       {MessageType::fileBegin, MessageType::fileChunk, MessageType::fileEnd, MessageType::fileCancel}) {
    // Three bytes are too short for the four-byte id, so even the end and the cancel must leave
    // the open file alone.
    sendMessage(*link.far, type, Bytes(3));
  }
  // Taken alone, this chunk would complete the file, but it is one byte over the largest chunk.
  // The count of 131072 in the failure line shows that only the next one was stored.
  sendMessage(*link.far, MessageType::fileChunk, TransferPayload::chunk(0, Bytes(131073)));
  sendMessage(*link.far, MessageType::fileChunk, TransferPayload::chunk(0, Bytes(131072)));
  sendMessage(*link.far, MessageType::fileEnd, TransferPayload::end(0));
  EXPECT_LINES(client.journal, "开始接收文件 a", "接收文件失败：文件不完整（131072/131073 字节），已删除",
               "failed");
}

TEST_F(FileExchangeTest, AStalledDiskHoldsTheSenderBackInsteadOfFillingMemory) {
  // The receiver reports on the queue that writes, so blocking a report is as good as a stalled disk.
  std::promise<void> diskRecovers;
  // A shared future lets every report wait on the same promise; once that is fulfilled, later
  // reports pass at once.
  Side host(link.far, true, [recovered = diskRecovers.get_future().share()] { recovered.wait(); });
  Side client(link.near, false);
  const auto content = noise(64 << 20);
  client.exchange->sendFile(outbox.write("large", content));

  // Waits until the receiver has taken over 4 MiB and over 2 MiB are stuck at the sender, so the
  // stall has reached back across the connection.
  EXPECT_TRUE(
      waitUntil([&] { return *host.receivedBytes > 4 << 20 && link.near->pendingBytes() > 2 << 20; }));
  runFor(500ms);
  // Had the receiver kept reading, much more of the 64 MiB could have arrived in this half second.
  EXPECT_LT(*host.receivedBytes, 12u << 20);
  EXPECT_FALSE(host.exchange->waitUntilIdle(10ms));

  diskRecovers.set_value();
  // The four lines are the start, "finished" and the two receipts. Nothing may be lost while the
  // sender was held back.
  EXPECT_THAT(host.journal->takeLines(4), Contains("finished"));
  EXPECT_TRUE(readFile(host.inbox.path() / "large") == content);
}

TEST_F(FileExchangeTest, QuittingCanWaitUntilPartialFilesAreGone) {
  Side host(link.far, true), client(link.near, false);
  client.exchange->sendFile(endlessFile());
  host.runningID();
  host.exchange->detach();
  // Being idle has to include the deletion of the partial file, because the inbox is checked right
  // afterwards without another wait.
  ASSERT_TRUE(host.exchange->waitUntilIdle(30s));
  EXPECT_THAT(host.inbox.names(), IsEmpty());
}

}  // namespace
}  // namespace qel::test
