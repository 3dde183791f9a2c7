#include "QELRemote/SelfTest/Phases.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "QELRemote/SelfTest/TestFile.h"

namespace qel::selfTest {
namespace {

class UploadPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    if (run_.client->isFileChannelReady()) return send();
    if (Clock::now() >= channelDeadline_) return run_.fail("文件通道长时间未就绪");
    report("waiting for file channel readiness…");
    after(500ms, [this] { begin(); });
  }

  void hostDidUpdateTransfer(const TransferProgress& progress) override {
    if (!file_ || !file_->hasArrived(progress)) return;
    const auto size = file_->receivedSize();
    if (!size) return run_.fail("未找到接收到的文件 " + file_->name());
    if (size != file_->size())
      return run_.fail(fmt::format("文件大小不符：收到 {}，期望 {}", *size, file_->size()));
    report("file transfer verified ({} bytes)", *size);
    run_.endPhase();
  }

 private:
  void send() {
    try {
      file_.emplace("qel-selftest-", testFileSizes().upload);
    } catch (const std::runtime_error& error) {
      return run_.fail(std::string("无法创建测试文件：") + error.what());
    }
    report("sending file {} ({} bytes) to host", file_->name(), file_->size());
    run_.client->sendFile(file_->path(), weakly(this, [this](bool accepted) {
                            if (!accepted) run_.fail("文件通道未就绪");
                          }));
    after(15s, [this] { run_.fail("文件上传超时（文件通道可能未就绪）"); });
  }

  const Instant channelDeadline_ = Clock::now() + 12s;
  std::optional<TestFile> file_;
};

}  // namespace

std::shared_ptr<Phase> uploadPhase(Run& run) {
  return std::make_shared<UploadPhase>(run);
}

}  // namespace qel::selfTest
