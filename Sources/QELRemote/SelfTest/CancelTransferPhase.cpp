/*
 * Uploads a 30 MiB file to the host, cancels it while it is running, and judges two seconds after
 * the start. The transfer callbacks only take notes, for reports that bear the test file's name;
 * evaluate then combines them with a count of what the receiver still holds.
 */
#include "QELRemote/SelfTest/Phases.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "QELRemote/SelfTest/TestFile.h"

namespace qel::selfTest {
namespace {

/// Cancels an upload at its first progress report; nothing of it may stay with the receiver.
class CancelTransferPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    try {
      file_.emplace("qel-cancel-test-", 30 * mebibyte);
    } catch (const std::runtime_error&) {
      report("cancel test skipped: cannot create file");
      // Without a file the phase ends here and leaves cancelTestOK as it was.
      return run_.endPhase();
    }
    report("testing transfer cancellation with {}", file_->name());
    run_.client->sendFile(file_->path(), [](bool accepted) {
      // A refusal is only logged. With no transfer to fail, senderFailed_ stays false, and
      // evaluate fails the check.
      if (!accepted) report("cancel test: file channel not ready");
    });
    after(2s, [this] { evaluate(); });
  }

  void clientDidUpdateTransfer(const TransferProgress& progress) override {
    if (progress.fileName != file_->name()) return;
    if (progress.failed) {
      senderFailed_ = true;
      report("sender reported cancellation");
    } else if (!progress.finished && !std::exchange(hasCancelled_, true)) {
      report("cancelling transfer {}", progress.id);
      run_.client->cancelTransfer(progress.id);
    }
  }

  void hostDidUpdateTransfer(const TransferProgress& progress) override {
    if (progress.fileName != file_->name() || !progress.failed) return;
    receiverFailed_ = true;
    report("receiver reported cancellation");
  }

 private:
  void evaluate() {
    const int leftovers = file_->removeReceived();
    // The sender's report and an empty receiving side decide. The receiver's own report is logged
    // but not required.
    run_.findings.cancelTestOK = senderFailed_ && leftovers == 0;
    report("transfer cancellation: senderFailed={}, receiverFailed={}, leftovers={} -> {}", senderFailed_,
           receiverFailed_, leftovers, outcome(run_.findings.cancelTestOK));
    run_.endPhase();
  }

  std::optional<TestFile> file_;
  // Set by the first report that shows the upload running, so that later ones don't cancel it
  // again.
  bool hasCancelled_ = false;
  bool senderFailed_ = false;
  bool receiverFailed_ = false;
};

}  // namespace

std::shared_ptr<Phase> cancelTransferPhase(Run& run) {
  return std::make_shared<CancelTransferPhase>(run);
}

}  // namespace qel::selfTest
