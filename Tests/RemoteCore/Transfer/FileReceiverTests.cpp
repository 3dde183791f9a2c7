/*
 * Drives a FileReceiver directly with begin, chunk and end calls, without a connection, and checks
 * the files that it leaves in a temporary folder. The receiver settles its work in its own time,
 * so tests wait for journal lines or for idleness before they look at the folder. The cases cover
 * hostile names, wrong sizes, limits, disk errors and the removal of partial files.
 */
#include <fmt/format.h>
#include <sys/mount.h>

#include "RemoteCore/Transfer/FileReceiver.h"
#include "RemoteCore/Transfer/Journal.h"
#include "Support/Files.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class FileReceiverTest : public testing::Test {
 protected:
  FileReceiverTest() {
    receiver->onProgress = journal->recordWriter();
    // The id in front of the reason tells apart the failures of files that are received at the
    // same time.
    receiver->onFailed = [write = journal->lineWriter()](std::uint32_t id, const std::string& reason) {
      write(fmt::format("{} {}", id, reason));
    };
  }

  // Announces exactly the size that it delivers. The id is always 1, so the previous file must
  // have settled before the next call.
  void receive(const std::string& name, const std::string& content) {
    receiver->begin(1, name, content.size());
    receiver->chunk(1, asBytes(content));
    receiver->end(1);
  }

  std::vector<std::string> settledNames() {
    EXPECT_TRUE(receiver->waitUntilIdle(30s));
    return folder.names();
  }

  TemporaryFolder folder;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  // Declared after the folder, so the test's hold on the receiver is released before the folder
  // goes.
  std::shared_ptr<FileReceiver> receiver = std::make_shared<FileReceiver>(folder.path());
};

TEST_F(FileReceiverTest, NeverWritesOutsideItsFolderOrOverAnything) {
  const TemporaryFolder outside;
  const auto victim = outside.write("victim", "mine");
  folder.write("a.tar.gz", "mine");
  folder.write(".profile", "mine");
  fs::create_directory(folder.path() / "README");
  fs::create_symlink(victim, folder.path() / "link");
  // The target does not exist, so a check that follows links would take the name for free and the
  // file would be created outside the folder.
  fs::create_symlink(outside.path() / "absent", folder.path() / "dangling");

  // The order matters, since each stored file takes a name from the next: a.tar.gz finds its own
  // name and then "(1)" in use. The number goes before the last extension, but a leading dot
  // starts none. Of a path only the last part counts, and 1,024 letters are cut to 240 before a
  // number is added.
  const std::pair<std::string, std::string> cases[] = {
      {"a.tar.gz", "a.tar (1).gz"},
      {"a.tar.gz", "a.tar (2).gz"},
      {".profile", ".profile (1)"},
      {"README", "README (1)"},
      {"link", "link (1)"},
      {"dangling", "dangling (1)"},
      {victim, "victim"},
      {fs::relative(victim, folder.path()), "victim (1)"},
      {"..", "未命名文件"},
      {std::string(1024, 'x'), std::string(240, 'x')},
      {std::string(1024, 'x'), std::string(240, 'x') + " (1)"},
  };
  for (const auto& [sent, stored] : cases) {
    receive(sent, "theirs");
    EXPECT_LINES(journal, "finished");
    EXPECT_EQ(readFile(folder.path() / stored), "theirs") << sent;
  }
  EXPECT_THAT(outside.names(), ElementsAre("victim"));
  for (const auto& path : {victim, folder.path() / "a.tar.gz"}) EXPECT_EQ(readFile(path), "mine");
}

TEST_F(FileReceiverTest, DeletesAFileWithTooManyOrTooFewBytes) {
  receiver->begin(1, "long", 3);
  receiver->begin(2, "short", 200);
  receiver->chunk(2, Bytes(100));
  // The fourth byte of a file of three aborts it at once, so the end that follows for this id adds
  // no line.
  receiver->chunk(1, Bytes(4));
  receiver->end(1);
  receiver->end(2);
  EXPECT_LINES(journal, "1 文件超出声明大小，已中止", "failed", "2 文件不完整（100/200 字节），已删除",
               "failed");
  // The failed record still shows a fraction of 0, although 100 of the 200 bytes had arrived.
  EXPECT_EQ(journal->records.back(),
            (TransferProgress{2, "short", 0, 0, TransferProgress::Direction::receiving, false, true}));
  EXPECT_THAT(settledNames(), IsEmpty());
}

TEST_F(FileReceiverTest, RefusesBeyondItsLimitsAndReportsEveryFileThatItCancels) {
  receiver->begin(20, "a/huge", (8ULL << 30) + 1);
  EXPECT_LINES(journal, "20 文件超过 8 GB 上限：huge");

  receiver->begin(1, "replaced", 1);
  // Id 1 is begun twice, and the second file takes the place of the first. That leaves eight open
  // files, the most allowed, so the ninth is refused.
  for (std::uint32_t id = 1; id <= 9; ++id) receiver->begin(id, std::to_string(id), 8ULL << 30);
  EXPECT_LINES(journal, "9 同时接收的文件过多，请稍后重试");
  EXPECT_THAT(settledNames(), ElementsAre("1", "2", "3", "4", "5", "6", "7", "8"));

  // File 9 never started, so there is nothing to cancel; only file 1 goes, which leaves seven.
  receiver->cancel(9);
  receiver->cancel(1);
  EXPECT_LINES(journal, "failed");
  EXPECT_THAT(settledNames(), SizeIs(7));
  receiver->cancelAll();
  EXPECT_THAT(settledNames(), IsEmpty());
  EXPECT_EQ(journal->takeLines(7), std::vector<std::string>(7, "failed"));
}

TEST_F(FileReceiverTest, ReportsAMissingFolder) {
  fs::remove(folder.path());
  receive("a", "x");
  EXPECT_LINES(journal, "1 无法创建文件：a", "failed");
}

TEST_F(FileReceiverTest, DeletesAFileThatFillsTheDisk) {
  if (!getenv("QEL_PRIVATE_NETWORK")) GTEST_SKIP() << "needs the desktop's own mounts";
  // The mount holds 65,536 bytes, so the 100,000 bytes run out of space during the write.
  ASSERT_EQ(mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k"), 0);
  receive("a", noise(100'000));
  EXPECT_LINES(journal, "1 写入文件失败：No space left on device", "failed");
  EXPECT_THAT(settledNames(), IsEmpty());
  // Must come before the folder is removed, and after the receiver is idle, because an open file
  // would keep the mount busy.
  umount(folder.path().c_str());
}

TEST_F(FileReceiverTest, DeletesAFileThatFailsToClose) {
  // No local file system fails a close, but a descriptor that is already closed does.
  receiver->onProgress = [this, write = journal->recordWriter()](const TransferProgress& record) {
    // Each entry links to an open file, so equivalent() finds the descriptor of "a", which is
    // closed behind the receiver's back. The error code keeps entries without a real path from
    // throwing. As the file is empty, no write can fail before the close does.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code gone;
      if (fs::equivalent(entry, folder.path() / "a", gone)) close(std::stoi(entry.path().filename()));
    }
    write(record);
  };
  receive("a", "");
  EXPECT_LINES(journal, "1 写入文件失败：Bad file descriptor", "failed");
  EXPECT_THAT(settledNames(), IsEmpty());
}

TEST_F(FileReceiverTest, LeavesNoPartialFileWhenItIsDropped) {
  receive("whole", "x");
  receiver->begin(2, "partial", 1);
  ASSERT_THAT(settledNames(), SizeIs(2));
  receiver.reset();
  // The receiver is gone and cannot be asked whether it is idle, so the test polls until the
  // partial file has disappeared.
  EXPECT_TRUE(waitUntil([&] { return folder.names() == std::vector<std::string>{"whole"}; }));
}

}  // namespace
}  // namespace qel::test
