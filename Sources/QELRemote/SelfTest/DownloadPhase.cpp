/*
 * Has the host send a test file to the controller and compares the size of the received copy with
 * the original. A missing copy, a different size or 8 seconds without a result fails the run.
 */
#include "QELRemote/SelfTest/Phases.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "QELRemote/SelfTest/TestFile.h"

namespace qel::selfTest {
namespace {

class DownloadPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    try {
      file_.emplace("qel-selftest-down-", testFileSizes().download);
    } catch (const std::runtime_error&) {
      return run_.fail("无法创建下载测试文件");
    }
    report("host sending file {} to client", file_->name());
    run_.host->sendFile(file_->path());
    after(8s, [this] { run_.fail("主机向控制端发送文件超时"); });
  }

  void clientDidUpdateTransfer(const TransferProgress& progress) override {
    if (!file_->hasArrived(progress)) return;
    // An empty result means that no copy was found, which is reported apart from a copy of the
    // wrong size.
    const auto size = file_->receivedSize();
    if (!size) return run_.fail("控制端未收到文件 " + file_->name());
    if (size != file_->size()) {
      return run_.fail(fmt::format("反向文件大小不符：收到 {}，期望 {}", *size, file_->size()));
    }
    report("reverse file transfer verified ({} bytes)", *size);
    run_.endPhase();
  }

 private:
  // Filled in begin, where a failure to create the file can be reported. The transfer callback
  // relies on it being set.
  std::optional<TestFile> file_;
};

}  // namespace

std::shared_ptr<Phase> downloadPhase(Run& run) {
  return std::make_shared<DownloadPhase>(run);
}

}  // namespace qel::selfTest
