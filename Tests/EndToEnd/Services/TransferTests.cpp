#include "EndToEnd/Services/ServicePair.h"
#include "Support/Files.h"

namespace qel::test {
namespace {

using namespace testing;

class Transfer : public ServicePair {
 protected:
  static bool hasFailed(const std::vector<TransferProgress>& transfers) {
    return !transfers.empty() && transfers.back().failed;
  }

  TemporaryFolder outbox;
};

TEST_F(Transfer, FilesCrossInBothDirectionsAtOnce) {
  ASSERT_TRUE(connect());
  const auto up = noise(3'000'001), down = noise(2'000'000).substr(1);
  std::vector<bool> accepted;
  client->sendFile(outbox.write("上传.bin", up), [&](bool was) { accepted.push_back(was); });
  host->sendFile(outbox.write("down.bin", down), [&](bool was) { accepted.push_back(was); });

  ASSERT_TRUE(hostLogs("已接收文件 上传.bin，保存在 " + defaultTransferDirectory().string()));
  ASSERT_TRUE(clientLogs("已接收文件：down.bin"));
  EXPECT_TRUE(readFile(defaultTransferDirectory() / "上传.bin") == up);
  EXPECT_TRUE(readFile(defaultTransferDirectory() / "down.bin") == down);
  EXPECT_TRUE(hostLogs("开始接收文件 上传.bin（3000001 字节）"));
  EXPECT_TRUE(hostLogs("文件已发送：down.bin"));
  EXPECT_THAT(accepted, ElementsAre(true, true));
}

TEST_F(Transfer, TheHostCancelsAFileInEitherDirection) {
  ASSERT_TRUE(connect());
  const auto file = outbox.write("large", "");
  std::filesystem::resize_file(file, 4ull << 30);
  for (const bool hostSends : {true, false}) {
    hostSaw->transfers.clear();
    hostSends ? host->sendFile(file) : client->sendFile(file);
    ASSERT_TRUE(waitUntil([&] { return !hostSaw->transfers.empty() && !receivedFiles().empty(); }));

    host->cancelTransfer(hostSaw->transfers.back().id);
    EXPECT_TRUE(waitUntil([&] { return hasFailed(hostSaw->transfers) && hasFailed(clientSaw->transfers); }));
    EXPECT_TRUE(waitUntil([&] { return receivedFiles().empty(); }));
  }
}

TEST_F(Transfer, AHostThatTakesNoFilesFailsTheControllersSend) {
  ASSERT_TRUE(connect());
  change([](auto& to) { to.allowIncomingFiles = false; });
  client->sendFile(outbox.write("unwanted", "text"));
  EXPECT_TRUE(hostLogs("已拒绝文件接收（主机设置关闭）：unwanted"));
  EXPECT_TRUE(waitUntil([&] { return hasFailed(clientSaw->transfers); }));

  change([](auto& to) { to.allowIncomingFiles = true; });
  client->sendFile(outbox.write("wanted", "text"));
  EXPECT_TRUE(hostLogs("已接收文件：wanted"));
  EXPECT_THAT(receivedFiles(), ElementsAre("wanted"));
}

}  // namespace
}  // namespace qel::test
