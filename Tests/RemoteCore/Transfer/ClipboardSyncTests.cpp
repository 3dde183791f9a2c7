/*
 * Runs ClipboardSync against real pasteboards and checks what it reports and what it writes. The
 * first fixture uses a private pasteboard called "test", the derived one the desktop's clipboard,
 * where xclip and Qt act as other programs. Local copies arrive in a list through one callback,
 * and applied remote content raises a counter through another. The tests change the pasteboard,
 * then either wait for one report or let several polls pass to show that nothing comes. Each
 * helper empties the list, so a step sees only its own reports.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <list>

#include "Platform/Images.h"
#include "RemoteCore/Transfer/ClipboardMessage.h"
#include "RemoteCore/Transfer/ClipboardSync.h"
#include "RemoteCore/Wire/Message.h"
#include "Support/Files.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto pollInterval = 10ms;
// 12 << 20 is 12,582,912 bytes, the largest image that is still accepted; the tests go exactly to
// it and one byte past it.
constexpr std::size_t maxImageBytes = 12 << 20;

ClipboardContent text(std::string text) {
  return ClipboardContent::text(std::move(text));
}

Bytes bytes(std::string_view text) {
  return toBytes(asBytes(text));
}

// Converting to one pixel format lets images from PNG, TIFF and BMP files compare by their pixels,
// whatever format each decoder chose.
QImage decoded(ByteSpan file) {
  return QImage::fromData(file.data(), std::ssize(file)).convertToFormat(QImage::Format_RGB32);
}

class ClipboardSyncTest : public testing::Test {
 protected:
  // The text is set before start(), so it is old content that must never be reported. The
  // callbacks are also in place before polling begins.
  explicit ClipboardSyncTest(std::shared_ptr<Pasteboard> board = Pasteboard::named("test"))
      : pasteboard(board) {
    pasteboard->setText("copied before the start");
    sync->onLocalContent = [this](const ClipboardContent& content) { reported.push_back(content); };
    sync->onAppliedRemote = [this] { ++appliedCount; };
    sync->start();
  }
  // The callbacks capture this, so syncing stops before the members that they write to are
  // destroyed.
  ~ClipboardSyncTest() override { sync->stop(); }

  // Expects exactly one report and takes it out of the list. After a timeout it returns a
  // placeholder text, so the caller's comparison fails without front() being called on an empty
  // vector.
  ClipboardContent nextReport() {
    EXPECT_TRUE(waitUntil([&] { return !reported.empty(); }));
    EXPECT_LE(reported.size(), 1u);
    return reported.empty() ? text("nothing") : std::exchange(reported, {}).front();
  }

  // Lets 15 polls, or 150 ms, pass. The list is emptied even if the check fails, so a stray report
  // is not counted again by a later step.
  void expectSilence() {
    runFor(15 * pollInterval);
    EXPECT_EQ(std::exchange(reported, {}).size(), 0u);
  }

  // The counter goes back to 0 first, or an earlier application would end the wait at once. Use it
  // only for content that really gets written, since other content would run into the timeout.
  void applyAndWait(const ClipboardContent& content) {
    appliedCount = 0;
    sync->apply(content);
    EXPECT_TRUE(waitUntil([&] { return appliedCount > 0; }));
  }

  const std::shared_ptr<Pasteboard> pasteboard;
  // Has to stay below the pasteboard, because members are initialized in the order of their
  // declaration.
  const std::shared_ptr<ClipboardSync> sync = std::make_shared<ClipboardSync>(pasteboard, pollInterval);
  std::vector<ClipboardContent> reported;
  int appliedCount = 0;
};

TEST_F(ClipboardSyncTest, ReportsOnlyWhatIsCopiedWhileItIsStartedAndEnabled) {
  expectSilence();
  sync->setEnabled(false);
  // Disabling stops only the reports about local copies; remote content is still applied.
  applyAndWait(text("applied although disabled"));
  pasteboard->setText("disabled");
  expectSilence();
  // No poll has to happen between this copy and the enabling, so setEnabled() itself must treat
  // what is there as old.
  pasteboard->setText("disabled until a moment later");
  sync->setEnabled(true);
  expectSilence();

  sync->stop();
  pasteboard->setText("stopped");
  sync->start();
  expectSilence();
  pasteboard->setText("copied");
  EXPECT_EQ(nextReport(), text("copied"));
  expectSilence();
}

TEST_F(ClipboardSyncTest, PrefersTextAndFallsBackToAnImageWithinTheLimits) {
  const Bytes png = *solidPNG(4, 4, 0x30B0C7), tiff = *convertImage(png, ImageFormat::tiff);
  // Offers a text, a PNG and a TIFF in one write, so the report shows which of the three was
  // preferred.
  const auto copy = [&](const std::string& string, const Bytes& image) {
    pasteboard->write(
        {{Pasteboard::textType, bytes(string)}, {Pasteboard::pngType, image}, {Pasteboard::tiffType, tiff}});
    return nextReport();
  };
  // The limit counts characters, and the last of these has three bytes.
  const auto longest = std::string(999'999, 'a') + "e\u0301";
  // 999,999 letters and one accented letter make 1,000,000 characters in 1,000,002 bytes, which
  // still passes. Comparing inside EXPECT_TRUE keeps a failure from printing a megabyte.
  EXPECT_TRUE(copy(longest, png) == text(longest));
  // With 1,000,001 characters the text is passed over and the PNG is reported in its place.
  EXPECT_TRUE(copy(longest + "a", png) == ClipboardContent::png(png));
  // An image of exactly the limit comes back byte for byte, although it cannot be decoded, so a
  // PNG is passed on without a check of its content.
  EXPECT_TRUE(copy("", Bytes(maxImageBytes)) == ClipboardContent::png(Bytes(maxImageBytes)));
  // One byte more rules the PNG out and the TIFF has to serve. Only the pixels are compared, as
  // encoding them again need not give the same bytes.
  EXPECT_EQ(decoded(std::get<Bytes>(copy("", Bytes(maxImageBytes + 1)).value)), decoded(png));
}

TEST_F(ClipboardSyncTest, WritesNothingThatIsEmptyTooLargeOrAlreadyThere) {
  // One at a time, because a content that still waits is replaced by the next.
  const auto expectNoWrite = [&](const ClipboardContent& content) {
    // Any write would move the change count, so an equal count after 15 polls shows that none took
    // place.
    const auto count = pasteboard->changeCount();
    sync->apply(content);
    expectSilence();
    EXPECT_EQ(pasteboard->changeCount(), count);
  };
  applyAndWait(text("caf\u00E9"));
  // The last text spells the same word with a separate accent. Its bytes differ from what is on
  // the pasteboard, but it counts as already there.
  for (const auto& content : {text(""), text(std::string(1'000'001, 'a')), text("cafe\u0301"),
                              ClipboardContent::png({}), ClipboardContent::png(Bytes(maxImageBytes + 1))}) {
    expectNoWrite(content);
  }

  // Bytes that are no image are still written as a PNG, but no TIFF can be made from them, so PNG
  // is the only type. Applying them again must change nothing.
  const auto damaged = ClipboardContent::png(bytes("not an image"));
  applyAndWait(damaged);
  EXPECT_THAT(pasteboard->types(), ElementsAre(Pasteboard::pngType));
  expectNoWrite(damaged);
}

// The pasteboards are compared as pointers, so named() has to hand out the same object for the
// same name.
TEST(ClipboardSync, TheEnvironmentCanNameAPrivatePasteboard) {
  const auto named = Pasteboard::named("mine");
  setenv("QEL_CLIPBOARD_PASTEBOARD", "mine", 1);
  EXPECT_EQ(ClipboardSync::resolvedPasteboard(), named);
  setenv("QEL_CLIPBOARD_PASTEBOARD", "", 1);
  EXPECT_EQ(ClipboardSync::resolvedPasteboard(), Pasteboard::general());
}

TEST(ClipboardMessage, ATextThatThePeerWouldDropIsLoggedInsteadOfSent) {
  std::vector<std::string> lines;
  const auto log = [&](const std::string& line) { lines.push_back(line); };
  const auto longest = text(std::string(1'000'000, 'a'));
  EXPECT_TRUE(frameClipboard(longest, log) ==
              MessageChannel::frame(MessageType::clipboard, ClipboardPayload::encode(longest)));
  EXPECT_THAT(lines, IsEmpty());
  // This limit counts bytes, unlike the one for local copies: 999,998 letters and one character of
  // three bytes make 1,000,001 bytes, but only 999,999 characters.
  EXPECT_FALSE(frameClipboard(text(std::string(999'998, 'a') + "文"), log));
  EXPECT_THAT(lines, ElementsAre("剪贴板文本超过 1 MB，未同步"));
}

/// The desktop's clipboard, with xclip and Qt as the other programs.
class DesktopClipboardTest : public ClipboardSyncTest {
 protected:
  DesktopClipboardTest() : ClipboardSyncTest(Pasteboard::general()) {}

  // Returns once the change count has moved, so the copy is in place for the next step. With exec,
  // xclip takes over the shell's process, and a signal sent to the Process reaches xclip itself.
  void copyWithXclip(std::string_view content, const std::string& type = "UTF8_STRING") {
    const auto count = pasteboard->changeCount();
    owners.emplace_back(fmt::format("exec xclip -quiet -selection clipboard -t {} {} 2>&1", type,
                                    folder.write("copied", std::string(content)).string()));
    ASSERT_TRUE(waitUntil([&] { return pasteboard->changeCount() != count; }));
  }

  // Setting a property on the root window gives Qt an event with the current server time, and
  // sync() lets Qt see it before the copy. The clipboard takes ownership of the item.
  void copyWithQt(QMimeData* item) {
    // Qt dates a copy by the last event that it saw, and the server ignores one that seems older than ours.
    shell("xprop -root -f TICK 8s -set TICK now");
    QGuiApplication::sync();
    const auto count = pasteboard->changeCount();
    QGuiApplication::clipboard()->setMimeData(item);
    ASSERT_FALSE(pasteboard->isUnchangedSince(count));
  }

  void copyMarkedText(const char* marker) {
    auto* const item = new QMimeData;
    item->setText("password");
    item->setData(marker, "secret");
    copyWithQt(item);
  }

  static std::string pasteWithXclip(const std::string& type = "UTF8_STRING") {
    return shell("xclip -o -selection clipboard -t " + type).output;
  }

  /// Of about 1 MB, which the X server carries in several pieces.
  Bytes photo(const char* format) {
    // 600 × 600 pixels of 3 bytes are 1,080,000 bytes, and noise hardly compresses. QImage only
    // borrows this buffer, so it must live until save() returns; rows of 1,800 bytes meet its
    // 4-byte alignment.
    const auto pixels = noise(600 * 600 * 3);
    const auto path = folder.path() / "photo";
    QImage(asBytes(pixels).data(), 600, 600, QImage::Format_RGB888).save(path.c_str(), format);
    return bytes(readFile(path));
  }

  TemporaryFolder folder;
  // An X11 owner serves its content itself, so each xclip must keep running after its copy. The
  // last one is the current owner.
  std::list<Process> owners;
};

TEST_F(DesktopClipboardTest, TextGoesBothWaysWithoutAnEcho) {
  std::string large;
  // Stays below the limit of a million even with the exclamation mark that is added later.
  for (int line = 0; large.size() < 900'000; ++line) large += fmt::format("第 {} 行 🚀\n", line);
  for (const std::string& content : {std::string("短"), large}) {
    copyWithXclip(content);
    EXPECT_TRUE(nextReport() == text(content));
    applyAndWait(text(content + "!"));
    EXPECT_TRUE(pasteWithXclip() == content + "!");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == content + "!");
    expectSilence();
  }
  // STRING is Latin-1, where the single byte E9 is é, so the report must have been converted to
  // UTF-8.
  copyWithXclip("caf\xE9", "STRING");
  EXPECT_EQ(nextReport(), text("café"));
}

TEST_F(DesktopClipboardTest, ImagesGoBothWaysWithoutAnEcho) {
  const auto png = photo("png");
  applyAndWait(ClipboardContent::png(png));
  EXPECT_TRUE(pasteWithXclip("image/png") == asText(png));
  EXPECT_EQ(decoded(asBytes(pasteWithXclip("image/tiff"))), decoded(png));
  expectSilence();

  copyWithXclip(asText(png), "image/png");
  EXPECT_TRUE(nextReport() == ClipboardContent::png(png));
  copyWithXclip(asText(photo("bmp")), "image/bmp");
  const auto converted = std::get<Bytes>(nextReport().value);
  // A BMP is reported as a PNG. The pixel comparison below relies on noise() giving the same bytes
  // for both photos.
  EXPECT_TRUE(asText(converted).starts_with("\x89PNG"));
  EXPECT_EQ(decoded(converted), decoded(png));
}

TEST_F(DesktopClipboardTest, AnOversizedImageIsSkippedAndItsOwnerStillServesOthers) {
  const auto oversized = noise(maxImageBytes + 1);
  // With syncing stopped, the direct read below is the one that meets the oversized image.
  sync->stop();
  copyWithXclip(oversized, "image/png");
  EXPECT_FALSE(pasteboard->data("image/png", maxImageBytes));
  // Giving up on a read must not disturb the owner, which still has to deliver all bytes to
  // another program.
  EXPECT_TRUE(pasteWithXclip("image/png") == oversized);
}

TEST_F(DesktopClipboardTest, MarkedItemsAreNeverReported) {
  for (const char* marker : {"org.nspasteboard.ConcealedType", "org.nspasteboard.TransientType.suffix",
                             "org.nspasteboard.AutoGeneratedType", "x-kde-passwordManagerHint",
                             "application/x-nspasteboard-concealed-type"}) {
    SCOPED_TRACE(marker);
    copyMarkedText(marker);
    expectSilence();
  }
  // An unknown extra type must not suppress the report. This also shows that the silence above
  // came from the markers and not from a copy that failed.
  copyMarkedText("application/x-harmless");
  EXPECT_EQ(nextReport(), text("password"));

  // Our own concealed text can be pasted, carries the markers for other programs and is not
  // reported either.
  pasteboard->setConcealedText("our code");
  EXPECT_EQ(pasteWithXclip(), "our code");
  EXPECT_EQ(pasteWithXclip("x-kde-passwordManagerHint"), "secret");
  EXPECT_THAT(pasteWithXclip("TARGETS"), testing::HasSubstr("org.nspasteboard.ConcealedType"));
  expectSilence();
}

/// Hands over its text only after a password has taken its place, as when the user copies one at that moment.
class OvertakenItem : public QMimeData {
  // Announces plain text only, so nothing marks the item when the read begins.
  QStringList formats() const override { return {"text/plain"}; }
  QVariant retrieveData(const QString&, QMetaType) const override {
    Pasteboard::general()->setConcealedText("password");
    return QString("password");
  }
};

TEST_F(DesktopClipboardTest, APasswordCopiedInTheMiddleOfAReadIsNotReported) {
  copyWithQt(new OvertakenItem);
  // Losing the clipboard proves that the item was really read; without this the silence would
  // prove nothing.
  ASSERT_TRUE(waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }));
  expectSilence();
}

TEST_F(DesktopClipboardTest, AFrozenOwnerHoldsUpNeitherTheMainThreadNorLaterCopies) {
  copyWithXclip("frozen");
  EXPECT_EQ(nextReport(), text("frozen"));
  // The stopped xclip still owns the clipboard but answers no request.
  owners.back().signal(SIGSTOP);

  std::vector<std::string> events;
  // The request comes first, yet the posted task must run before its answer. That order shows that
  // the request waits without blocking the main queue and ends with no text.
  pasteboard->requestText([&](const auto& pasted) { events.push_back(pasted.value_or("no text")); });
  mainQueue().post([&] { events.push_back("main thread"); });
  ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
  EXPECT_THAT(events, ElementsAre("main thread", "no text"));

  applyAndWait(text("remote"));
  EXPECT_EQ(pasteWithXclip(), "remote");
  // Its late answers must not be taken for those of the next owner.
  owners.back().signal(SIGCONT);
  copyWithXclip("later");
  EXPECT_EQ(nextReport(), text("later"));
}

TEST_F(DesktopClipboardTest, TextCopiedInOurOwnWindowCanBeRequested) {
  auto* const item = new QMimeData;
  item->setText("own");
  copyWithQt(item);
  EXPECT_EQ(nextReport(), text("own"));
  std::optional<std::string> pasted;
  // Turning a missing text into "no text" keeps a failed request apart from one that has not been
  // answered yet.
  pasteboard->requestText([&](const auto& answer) { pasted = answer.value_or("no text"); });
  ASSERT_TRUE(waitUntil([&] { return pasted.has_value(); }));
  EXPECT_EQ(pasted, "own");
}

}  // namespace
}  // namespace qel::test
