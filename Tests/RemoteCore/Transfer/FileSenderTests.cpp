/*
 * Checks what FileSender puts on the wire and what it reports for files that are normal,
 * unreadable, changing, cancelled or held up. The sender writes to the near end of a connected
 * pair, while the far end mostly stays unread until the test collects the messages. Callbacks feed
 * a journal, and a hook after the first chunk lets a test alter a file or cancel it at a known
 * point. The last test checks the arithmetic of ProgressMeter without a connection.
 */
#include <sys/stat.h>

#include "RemoteCore/Transfer/FileSender.h"
#include "RemoteCore/Transfer/Journal.h"
#include "RemoteCore/Transfer/ProgressMeter.h"
#include "RemoteCore/Transfer/TransferPayload.h"
#include "Support/Files.h"
#include "Support/Link.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
using enum MessageType;
using testing::ElementsAre;
using testing::Pair;

constexpr std::size_t chunkSize = 131072;
constexpr std::uint64_t eightGiB = 8ULL << 30;
constexpr auto connectionLost = "连接已断开，文件传输中断";

class FileSenderTest : public testing::Test {
 protected:
  // A finished file logs its name and a failed one its reason, so the journal lines alone tell the
  // outcomes apart.
  FileSenderTest() {
    sender->onProgress = journal->recordWriter();
    sender->onFailed = journal->lineWriter();
    sender->onFinished = journal->lineWriter();
  }

  fs::path sparseFile(const std::string& name, std::uint64_t size) {
    const auto path = folder.write(name, "");
    fs::resize_file(path, size);
    return path;
  }

  // The default rate is too high to slow a test down, so only the limit of 2 MiB on pending bytes
  // holds the sender back.
  void send(const fs::path& path, std::uint32_t id = 1, double rate = 1e12,
            std::size_t maxPending = 2 << 20) {
    sender->send(path, id, link.near, maxPending, rate);
  }

  /// Does something to the transfer right after its first chunk.
  void afterFirstChunk(Work action) {
    // Relies on the first progress record coming right after the first chunk. The sender waits
    // inside this callback, so the action is complete before it reads on. Call this before send(),
    // or the first record may be missed.
    sender->onProgress = [action, write = journal->recordWriter(), done = false](const auto& record) mutable {
      if (!std::exchange(done, true)) action();
      write(record);
    };
  }

  /// The type and the id or chunk size of everything that was sent so far.
  std::vector<std::pair<MessageType, std::size_t>> wire() {
    // The ping marks the end: messages arrive in order, so once it has been received, everything
    // sent before it is in the journal. The far end is read only from here on.
    sendMessage(*link.near, ping);
    journal->listen(link.far);
    EXPECT_TRUE(journal->receives(ping));
    std::vector<std::pair<MessageType, std::size_t>> outline;
    for (const auto& [type, payload] : journal->messages) {
      if (type != ping)
        outline.emplace_back(type, type == fileChunk ? payload.size() - 4 : *TransferPayload::id(payload));
    }
    return outline;
  }

  TemporaryFolder folder;
  Link link;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<FileSender> sender = std::make_shared<FileSender>();
};

TEST_F(FileSenderTest, SendsFilesInTurnAndInChunks) {
  send(sparseFile("longer", chunkSize + 1), 1);
  send(sparseFile("empty", 0), 2);
  EXPECT_LINES(journal, "finished", "longer", "finished", "empty");
  EXPECT_THAT(wire(), ElementsAre(Pair(fileBegin, 1), Pair(fileChunk, chunkSize), Pair(fileChunk, 1),
                                  Pair(fileEnd, 1), Pair(fileBegin, 2), Pair(fileEnd, 2)));
  // The first record follows the first chunk, so 131072 of 131073 bytes are done. Adding 1.0 makes
  // the division one of doubles.
  EXPECT_EQ(journal->records.front(), (TransferProgress{1, "longer", chunkSize / (chunkSize + 1.0)}));
  EXPECT_EQ(journal->records.back(),
            (TransferProgress{.id = 2, .fileName = "empty", .fraction = 1, .finished = true}));
}

TEST_F(FileSenderTest, RefusesWhatIsNotARegularFileOrTooLargeAndSendsNothing) {
  // Opening a fifo for reading normally blocks until there is a writer, and /dev/zero never ends,
  // so either would hang a sender that took it for a file.
  mkfifo((folder.path() / "fifo").c_str(), 0600);
  fs::create_directory(folder.path() / "folder");
  fs::create_symlink("/dev/zero", folder.path() / "device");
  for (const std::string name : {"missing", "fifo", "folder", "device"}) {
    send(folder.path() / name);
    EXPECT_LINES(journal, "无法读取文件：" + name, "failed");
  }
  send(sparseFile("huge", eightGiB + 1));
  EXPECT_LINES(journal, "文件超过 8 GB 上限：huge");
  // The refusals happen before the announcement, so the peer hears nothing, not even a cancel.
  EXPECT_THAT(wire(), testing::IsEmpty());
}

TEST_F(FileSenderTest, SendsOnlyTheAnnouncedSizeOfAFileThatGrows) {
  const auto path = sparseFile("log", chunkSize + 10);
  // The announced size is 131,082 bytes. After the first chunk the file has 393,216, but only the
  // remaining 10 of the announced ones may follow.
  afterFirstChunk([=] { fs::resize_file(path, 3 * chunkSize); });
  send(path);
  EXPECT_LINES(journal, "finished", "log");
  EXPECT_THAT(wire(), ElementsAre(Pair(fileBegin, 1), Pair(fileChunk, chunkSize), Pair(fileChunk, 10),
                                  Pair(fileEnd, 1)));
}

TEST_F(FileSenderTest, TellsThePeerToDiscardAFileThatShrinks) {
  const auto path = sparseFile("log", 2 * chunkSize);
  // The first chunk has gone out when the file is cut to 10 bytes, so the next read starts past
  // its end. The peer must get a cancel, as an end would claim that the file is whole.
  afterFirstChunk([=] { fs::resize_file(path, 10); });
  send(path);
  EXPECT_LINES(journal, "源文件在发送过程中变短，传输已中止", "failed");
  EXPECT_EQ(journal->records.back().fraction, 0.5);
  EXPECT_THAT(wire(), ElementsAre(Pair(fileBegin, 1), Pair(fileChunk, chunkSize), Pair(fileCancel, 1)));
}

TEST_F(FileSenderTest, TellsThePeerToDiscardAFileThatCannotBeRead) {
  // A regular file of 4 KiB that fails every read: loopback has no speed.
  send("/sys/class/net/lo/speed");
  EXPECT_LINES(journal, testing::StartsWith("读取文件失败："), "failed");
  // The announcement goes out before the first read, so the failure has to be followed by a
  // cancel.
  EXPECT_THAT(wire(), ElementsAre(Pair(fileBegin, 1), Pair(fileCancel, 1)));
}

TEST_F(FileSenderTest, CancelsRunningAndQueuedFilesHoweverManyStaleCancelsCameBefore) {
  // These 2,999 cancels include the ids used below, but come before their files. None may hit a
  // later file, which is why file 3 has to arrive.
  for (std::uint32_t id = 1; id < 3000; ++id) sender->cancel(id);
  std::promise<void> allQueued;
  // The first file waits here until all three are queued, so the second cancel is sure to meet a
  // file that is still waiting.
  afterFirstChunk([this, queued = allQueued.get_future().share()] {
    queued.wait();
    sender->cancel(1);
    sender->cancel(2);
  });
  send(sparseFile("running", eightGiB), 1);
  send(sparseFile("queued", 0), 2);
  send(sparseFile("spared", 0), 3);
  allQueued.set_value();

  EXPECT_LINES(journal, "failed", "failed", "finished", "spared");
  // The queued file is announced and then cancelled at once, without a chunk.
  EXPECT_THAT(wire(),
              ElementsAre(Pair(fileBegin, 1), Pair(fileChunk, chunkSize), Pair(fileCancel, 1),
                          Pair(fileBegin, 2), Pair(fileCancel, 2), Pair(fileBegin, 3), Pair(fileEnd, 3)));
}

TEST_F(FileSenderTest, HoldsBackWhileThePeerDoesNotReadAndFailsOnAClose) {
  send(sparseFile("large", 1 << 30));
  ASSERT_TRUE(waitUntil([&] { return link.near->pendingBytes() > 2 << 20; }));
  runFor(200ms);
  // The sender may overshoot its limit a little: 2,097,152 bytes and two chunks make 2,359,296.
  // Without a limit the backlog would keep growing towards 1 GiB.
  EXPECT_LT(link.near->pendingBytes(), (2 << 20) + 2 * chunkSize);
  link.far->close();
  EXPECT_LINES(journal, connectionLost, "failed");

  send(sparseFile("empty", 0));
  EXPECT_LINES(journal, connectionLost, "failed");
}

TEST_F(FileSenderTest, AFileIsNotCompleteWhileItsLastChunksWaitInTheConnection) {
  // These 48 MiB that nobody reads block the way. The raised limit of 64 MiB lets the small file
  // queue up behind them, so the sender has handed over its last chunk but must not report
  // success.
  link.near->send(Bytes(48 << 20));
  send(sparseFile("small", 10), 1, 1e12, 64 << 20);
  ASSERT_TRUE(waitUntil([&] { return !journal->records.empty(); }));
  runFor(200ms);
  link.near->close();
  EXPECT_LINES(journal, connectionLost, "failed");
}

TEST_F(FileSenderTest, NeverOutrunsItsRateAndReportsSparingly) {
  // Reading the far end keeps the backlog low, so only the rate can slow the sender.
  journal->listen(link.far);
  const auto started = Clock::now();
  send(sparseFile("paced", 4 << 20), 1, 8 << 20);
  EXPECT_LINES(journal, "finished", "paced");
  const auto elapsed = Clock::now() - started;
  // 4 MiB at 8 MiB per second take 500 ms; the check allows 10 ms less.
  EXPECT_GE(elapsed, 490ms);
  // At 500 ms this allows 5 + 2 = 7 records, far fewer than the 32 chunks.
  EXPECT_LE(std::ssize(journal->records), elapsed / 100ms + 2);
}

TEST(ProgressMeter, GivesTheRateSinceItsPreviousRecord) {
  ProgressMeter meter(1, "a", TransferProgress::Direction::sending);
  const Instant start;
  meter.setTotal(1000);
  meter.add(100);
  EXPECT_EQ(meter.running(start), (TransferProgress{1, "a", 0.1, 0}));
  meter.add(400);
  // Exactly 100 ms after the last record is still too early; the interval has to be exceeded.
  EXPECT_FALSE(meter.isDue(start + 100ms));
  EXPECT_TRUE(meter.isDue(start + 101ms));
  // 500 of 1,000 bytes give the fraction 0.5. The rate counts only the 400 bytes since the
  // previous record: 400 in half a second are 800 per second.
  EXPECT_EQ(meter.running(start + 500ms), (TransferProgress{1, "a", 0.5, 800}));
}

}  // namespace
}  // namespace qel::test
