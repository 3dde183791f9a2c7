#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>

#include "QELRemote/Controller/ClientPaneFixture.h"
#include "QELRemote/Models/ClientUIState.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"

namespace qel {
namespace {

using test::runFor;
using test::waitUntil;

class StageTest : public test::ClientPaneFixture {
 protected:
  void SetUp() override {
    model.connect(" LocalHost\n", QString::fromStdString(host->currentPassword()), HostService::controlPort);
    ASSERT_TRUE(
        waitUntil([&] { return model.frameSink()->pending() && model.service().isFileChannelReady(); }));
  }

  QUrl makeFile(const std::string& name, std::uintmax_t size) const {
    const std::filesystem::path path = folder.write(name, "");
    std::filesystem::resize_file(path, size);
    return QUrl::fromLocalFile(path.c_str());
  }

  static bool received(const char* name) {
    return std::filesystem::exists(defaultTransferDirectory() / name);
  }
  bool isFullscreen() const { return view.window().size() == QSize(1920, 1080); }

  test::TemporaryFolder folder;
};

TEST_F(StageTest, TheDisplayMenuSwitchesTheSharedDisplay) {
  const DisplayInfo second = host->displays().at(1);
  view.click("切换显示器");
  view.click(QString::fromStdString(second.name) + " · 1280 × 720");
  EXPECT_TRUE(view.shows("正在切换显示器…"));
  EXPECT_TRUE(waitUntil([&] { return host->settingsSnapshot().preferredDisplayID == second.id; }));
  EXPECT_TRUE(waitUntil([&] { return model.activeDisplay() == second && model.frameSink()->pending(); }));
}

TEST_F(StageTest, TheToolbarWorksSoundStatisticsAndTheConnection) {
  view.click("声音与音量");
  EXPECT_TRUE(view.shows("80%"));
  view.click("音量", Qt::LeftButton, 0.01);
  EXPECT_TRUE(view.shows("0%"));
  view.click("静音");
  EXPECT_TRUE(model.service().isMuted());
  view.click("取消静音");
  EXPECT_FALSE(model.service().isMuted());
  view.press(Qt::Key_Escape);
  ASSERT_TRUE(view.hides("静音"));

  view.click("性能统计");
  EXPECT_TRUE(view.hides("实时性能"));
  view.click("性能统计");
  EXPECT_TRUE(view.shows("实时性能"));

  EXPECT_TRUE(model.isLocalConnection());
  model.connect("192.0.2.1", "x", HostService::controlPort);
  runFor(200ms);
  EXPECT_TRUE(model.isConnected() && model.isLocalConnection())
      << "a connect while connected changes nothing";
  view.click("断开连接（⌃⌘Q）");
  EXPECT_TRUE(view.shows("连接到远程主机"));
  EXPECT_FALSE(model.isLocalConnection() || model.frameSink()->pending());
}

TEST_F(StageTest, FullScreenHidesTheBarsWhileTheMouseRestsAndEscapeLeavesIt) {
  view.click("全屏");
  ASSERT_TRUE(waitUntil([&] { return isFullscreen(); }));
  EXPECT_TRUE(ClientUIState::shared().hideHeader());
  ASSERT_TRUE(view.hides("全屏"));
  QTest::mouseMove(&view.window(), {700, 500});
  ASSERT_TRUE(view.shows("全屏"));
  ASSERT_TRUE(view.hides("全屏"));

  test::shell("xdotool key Escape");
  EXPECT_TRUE(waitUntil([&] { return !isFullscreen(); }));
  EXPECT_TRUE(view.shows("全屏"));
  EXPECT_FALSE(ClientUIState::shared().hideHeader());

  // With the keyboard given back to this computer, the window itself sees the key.
  view.click("全屏");
  ASSERT_TRUE(waitUntil([&] { return isFullscreen(); }));
  test::shell("xdotool key ctrl+super+k");
  ASSERT_TRUE(waitUntil([&] { return model.toast().startsWith("键盘已释放给本机"); }));
  test::shell("xdotool key Escape");
  EXPECT_TRUE(waitUntil([&] { return !isFullscreen(); }));
}

TEST_F(StageTest, ASessionThatEndsInFullScreenGivesTheHeaderBack) {
  view.click("全屏");
  ASSERT_TRUE(waitUntil([] { return ClientUIState::shared().hideHeader(); }));
  host->disconnectClient("bye");
  EXPECT_TRUE(waitUntil([] { return !ClientUIState::shared().hideHeader(); }));
}

TEST_F(StageTest, TypingThatOutlastsTheSessionDoesNotLandInTheForm) {
  host->stop();
  ASSERT_TRUE(view.shows("主机地址"));
  const QString address = view.textOf("主机地址");
  view.press(Qt::Key_S);
  EXPECT_EQ(view.textOf("主机地址"), address);
}

TEST_F(StageTest, AStillScreenIsNotRedrawn) {
  view.click("性能统计");
  QTest::mouseMove(&view.window(), {500, 400});
  const QSignalSpy frames(&view.window(), &QQuickWindow::frameSwapped);
  EXPECT_TRUE(waitUntil([&] {
    const auto before = frames.size();
    test::runFor(1500ms);
    return frames.size() == before;
  }));
  view.click("性能统计");
}

TEST_F(StageTest, DroppedAndPickedFilesAreSent) {
  const QUrl link("https://example.org/");
  EXPECT_FALSE(view.drop({link}));
  EXPECT_TRUE(view.drop({QUrl::fromLocalFile(folder.path().c_str())}));
  EXPECT_EQ(model.toast(), "暂不支持文件夹，请压缩后发送");
  EXPECT_TRUE(view.drop({makeFile("one", 10), link, makeFile("two", 10)}));
  EXPECT_TRUE(view.shows("开始发送 2 个文件"));
  EXPECT_TRUE(waitUntil([] { return received("one") && received("two"); }));

  view.click("发送文件到主机");
  QFileDialog* picker = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (picker = qobject_cast<QFileDialog*>(QApplication::activeWindow())); }));
  QTest::keyClicks(picker->focusWidget(), makeFile("three", 10).toLocalFile());
  static_cast<QDialog*>(picker)->accept();
  EXPECT_TRUE(view.shows("开始发送 three"));
  EXPECT_TRUE(waitUntil([] { return received("three"); }));
}

TEST_F(StageTest, ACancelledTransferLeavesNothingBehind) {
  ASSERT_TRUE(waitUntil([&] { return model.transfers()->count() == 0; }));
  view.drop({makeFile("large", 4ULL << 30)});
  view.click("取消传输");
  EXPECT_TRUE(view.shows("失败"));
  EXPECT_TRUE(view.hides("打开接收文件夹"));
  EXPECT_TRUE(waitUntil([] { return !received("large"); }));
}

}  // namespace
}  // namespace qel
