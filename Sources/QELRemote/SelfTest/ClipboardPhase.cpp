/*
 * Holds two clipboard tests. The launch checks encode and decode a text and an image, and then
 * drive a ClipboardSync of their own on a private pasteboard. The other phase uses the run's
 * pasteboard and services, and looks at the run's counters for texts and images that reached
 * either side. Both fail if the test image can't be made.
 */
#include <QUuid>

#include "Platform/Images.h"
#include "QELRemote/SelfTest/Phases.h"
#include "RemoteCore/Transfer/ClipboardSync.h"

namespace qel::selfTest {
namespace {

std::optional<Bytes> makeClipboardTestPNG() {
  constexpr std::uint32_t teal = 0x30B0C7;
  return solidPNG(16, 16, teal);
}

bool survivesEncoding(const ClipboardContent& content) {
  return ClipboardPayload::decode(ClipboardPayload::encode(content)) == content;
}

/// Checks the payload codec, and then one clipboard sync on a pasteboard of its own.
class ClipboardLaunchChecks final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    isCodecOK_ = survivesEncoding(ClipboardContent::text("QEL 自测剪贴板 🚀")) && image_ &&
                 survivesEncoding(ClipboardContent::png(*image_));
    report("clipboard payload codec: {}", outcome(isCodecOK_));

    // Only the first report moves the check on. Later ones are just counted, which is how an echo
    // of the applied image shows.
    sync_->onLocalContent = weakly(this, [this](const ClipboardContent& content) {
      if (++reports_ == 1) checkPoll(content == ClipboardContent::text(text));
    });
    sync_->start();
    pasteboard_->setText(text);
    after(1200ms, [this] {
      // If a report did arrive, checkPoll has already taken over, and this timer must not conclude
      // a second time.
      if (reports_ == 0) checkPoll(false);
    });
  }

 private:
  static constexpr auto text = "QEL 剪贴板自测";

  void checkPoll(bool hasDeliveredText) {
    if (!hasDeliveredText) return giveUp("poll failed to deliver text");
    if (!image_) return conclude(false);
    sync_->apply(ClipboardContent::png(*image_));
    after(400ms, [this] {
      // Both sides are optional bytes. The image was checked above, so a pasteboard without a PNG
      // counts as a failure here.
      if (pasteboard_->data(Pasteboard::pngType) != image_) return giveUp("image apply failed");
      // The sync put the image on the pasteboard itself and must not report it as the user's.
      // After another 800 ms the text must still be the only report; an echo would make reports_
      // 2.
      after(800ms, [this] { reports_ == 1 ? conclude(true) : giveUp("echo suppression failed"); });
    });
  }

  void giveUp(const char* problem) {
    report("clipboard {}", problem);
    conclude(false);
  }

  void conclude(bool isPasteboardOK) {
    // Each outcome passes through here, so the sync is stopped before the phase ends.
    sync_->stop();
    report("clipboard pasteboard I/O: {}", outcome(isPasteboardOK));
    run_.findings.clipboardOK = isCodecOK_ && isPasteboardOK;
    run_.endPhase();
  }

  const std::optional<Bytes> image_ = makeClipboardTestPNG();
  // A fresh UUID in the name keeps the test apart from the user's clipboard and from other runs.
  const std::shared_ptr<Pasteboard> pasteboard_ = Pasteboard::named(
      privatePasteboardName(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString()));
  const std::shared_ptr<ClipboardSync> sync_ = std::make_shared<ClipboardSync>(pasteboard_);
  bool isCodecOK_ = false;
  int reports_ = 0;
};

/// Sends a text and an image each way through the running services.
class ClipboardPhase final : public Phase {
 public:
  using Phase::Phase;

  void begin() override {
    // The timers all count from the start and fire at 1.1, 2.2, 3.3 and 4.4 seconds. Each one
    // checks what the step before it sent and then sends the next item, so a step also has to be
    // long enough for a delivery.
    constexpr Duration step = 1100ms;
    run_.pasteboard->setText("QEL 端到端剪贴板");
    after(step, [this] {
      check("text client->host", run_.hostClipboard.texts);
      run_.host->sendClipboardContent(ClipboardContent::text("QEL 主机到控制端剪贴板"));
    });
    after(2 * step, [this] {
      check("text host->client", run_.clientClipboard.texts);
      image_ ? run_.pasteboard->write({{Pasteboard::pngType, *image_}}) : run_.pasteboard->clear();
    });
    after(3 * step, [this] {
      check("image client->host", run_.hostClipboard.images);
      if (image_) run_.host->sendClipboardContent(ClipboardContent::png(*image_));
    });
    after(4 * step, [this] {
      check("image host->client", run_.clientClipboard.images);
      run_.findings.clipboardEndToEndOK = hasPassed_;
      run_.endPhase();
    });
  }

 private:
  void check(const char* way, int received) {
    // One arrival is enough, and the content is not compared. A single missing delivery keeps
    // hasPassed_ false.
    report("clipboard {}: {}", way, outcome(received > 0));
    hasPassed_ &= received > 0;
  }

  const std::optional<Bytes> image_ = makeClipboardTestPNG();
  bool hasPassed_ = true;
};

}  // namespace

std::shared_ptr<Phase> clipboardLaunchChecks(Run& run) {
  return std::make_shared<ClipboardLaunchChecks>(run);
}

std::shared_ptr<Phase> clipboardPhase(Run& run) {
  return std::make_shared<ClipboardPhase>(run);
}

}  // namespace qel::selfTest
