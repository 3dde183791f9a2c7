#include <gmock/gmock.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include "Platform/Settings.h"
#include "QELRemote/Models/HostViewModel.h"
#include "QELRemote/ViewDriver.h"
#include "RemoteCore/Client/ClientService.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"
#include "RemoteCore/Wire/Ports.h"
#include "Support/ClientRecorder.h"
#include "Support/Files.h"
#include "Support/OtherXServer.h"
#include "Support/Process.h"

namespace qel::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The real window, and a real controller to connect to it.
class HostPane : public testing::Test {
 protected:
  ~HostPane() override {
    EXPECT_TRUE(controller->disconnectAndWait(30s));
    EXPECT_TRUE(model.service().stopAndWait(30s));
    EXPECT_TRUE(waitUntil([&] { return !model.isRunning(); }));
  }

  void startAndConnect() {
    view.click("启动主机");
    ASSERT_TRUE(view.shows("等待连接"));
    controller->setDelegate(seen);
    controller->connect("127.0.0.1", model.password().toStdString(), Ports::control, Ports::file, false);
    ASSERT_TRUE(waitUntil([&] { return seen->picture && controller->isFileChannelReady(); }));
  }

  bool controllerGetsWidth(int width) const {
    return waitUntil([&] { return seen->formats.back().width == width; });
  }

  static std::string clipboard(const std::string& type = "UTF8_STRING") {
    return shell("xclip -selection clipboard -o -t " + type).output;
  }

  /// Every visible item beneath `item` that shows a text.
  static QList<QQuickItem*> texts(QQuickItem* item) {
    if (!item->isVisible()) return {};
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) return {item};
    QList<QQuickItem*> found;
    for (QQuickItem* child : item->childItems()) found += texts(child);
    return found;
  }

  /// The texts that are taller than their place, or lie beyond the window's sides.
  QStringList textsThatDoNotFit() const {
    view.window().grabWindow();
    QStringList misfits;
    for (const QQuickItem* text : texts(view.window().contentItem())) {
      if (text->implicitHeight() > text->height() + 1 ||
          text->mapToScene({text->width(), 0}).x() > view.window().width()) {
        misfits.append(text->property("text").toString());
      }
    }
    return misfits;
  }

  HostViewModel& model = HostViewModel::shared();
  const ViewDriver view{"MainWindow { height: 1000 }"};
  const std::shared_ptr<ClientService> controller = ClientService::create();
  const std::shared_ptr<ClientRecorder> seen = std::make_shared<ClientRecorder>();
  const TemporaryFolder folder;
};

TEST_F(HostPane, RunsASessionFromStartToStop) {
  ASSERT_NO_FATAL_FAILURE(startAndConnect());
  EXPECT_TRUE(view.shows("1920×1080"));

  // At 60 frames a second the rate is described by the same word as the lowest quality.
  view.click("30");
  view.click("流畅");
  EXPECT_TRUE(controllerGetsWidth(1280));
  view.click("高清");
  view.click("60");
  EXPECT_TRUE(controllerGetsWidth(1920));

  const DisplayInfo second = DisplayInfo::queryAll().at(1);
  view.click(QString::fromStdString(second.name));
  EXPECT_TRUE(controllerGetsWidth(1280));
  EXPECT_EQ(Settings().integer("qel.display"), second.id);
  EXPECT_TRUE(view.shows("主屏") && view.shows("正在共享"));
  view.click(QString::fromStdString(DisplayInfo::queryAll().at(0).name));
  EXPECT_TRUE(controllerGetsWidth(1920));
  EXPECT_TRUE(view.hides("主屏"));

  const QString oldCode = model.password();
  view.click("刷新连接码");
  view.click("取消");
  EXPECT_EQ(model.password(), oldCode);
  view.click("刷新连接码");
  view.click("刷新");
  EXPECT_TRUE(view.shows("连接码已刷新"));
  EXPECT_NE(model.password(), oldCode);
  EXPECT_TRUE(model.isConnected());

  // Sparse, and too long ever to finish.
  const auto endless = folder.write("endless.bin", "");
  std::filesystem::resize_file(endless, 7LL << 30);
  controller->sendFile(endless);
  view.click("取消传输");
  EXPECT_TRUE(view.shows("失败"));
  EXPECT_TRUE(waitUntil([] { return !exists(defaultTransferDirectory() / "endless.bin"); }));
  EXPECT_TRUE(view.hides("文件传输"));

  view.click("断开控制端");
  EXPECT_TRUE(view.shows("等待连接"));
  EXPECT_TRUE(waitUntil([&] { return !seen->is(clientState::Connected()); }));
  EXPECT_THAT(seen->notices, Contains("主机已主动断开当前连接"));

  view.click("停止主机");
  EXPECT_TRUE(view.shows("未启动"));
}

TEST_F(HostPane, EachSettingReachesTheService) {
  const HostSettings before = model.service().settingsSnapshot();
  const QStringList switches{"转发系统声音", "同步剪贴板文字",
                             "允许控制端发送文件（写入 Downloads，自动隔离）"};
  for (const QString& name : switches + QStringList{"极致", "120", "H.264"}) view.click(name);
  EXPECT_EQ(model.service().settingsSnapshot(),
            HostSettings({QualityPreset::ultra, 120, false, false, false, before.preferredDisplayID,
                          CodecPreference::h264}));
  EXPECT_TRUE(view.shows("4K · 极致清晰") && view.shows("极致顺滑"));

  for (const QString& name : switches + QStringList{"高清", "60", "自动"}) view.click(name);
  EXPECT_EQ(model.service().settingsSnapshot(), before);
}

TEST_F(HostPane, CopiesSecretsConcealedAndShowsTheCodeOnlyOnRequest) {
  const std::string code = model.password().toStdString();
  view.click("复制连接码", Qt::LeftButton, 0.5);
  EXPECT_EQ(clipboard(), code);
  EXPECT_THAT(clipboard("TARGETS"), HasSubstr("x-kde-passwordManagerHint"));

  view.click("复制连接信息");
  EXPECT_EQ(clipboard(), "qel://" + model.hostName().toStdString() + ":17999?code=" + code);
  EXPECT_THAT(clipboard("TARGETS"), HasSubstr("x-kde-passwordManagerHint"));

  view.click("复制");
  EXPECT_EQ(clipboard(), "17999");
  EXPECT_THAT(clipboard("TARGETS"), Not(HasSubstr("x-kde-passwordManagerHint")));

  EXPECT_FALSE(view.find(model.password()));
  view.click("显示连接码");
  EXPECT_TRUE(view.shows(model.password()));
  view.click("隐藏连接码");
  EXPECT_TRUE(view.hides(model.password()));
  EXPECT_EQ(clipboard(), "17999") << "a click on a button is no click on the row";

  view.click("连接码");
  EXPECT_EQ(clipboard(), code);
  view.click("复制诊断信息");
  EXPECT_EQ(clipboard(), model.diagnosticReport().toStdString());
}

TEST_F(HostPane, SendsDroppedAndPickedFilesOnlyWhileConnected) {
  const QUrl file = QUrl::fromLocalFile(folder.write("报告 #1 100%.txt", "dropped").c_str());
  EXPECT_FALSE(view.drop({file}));

  ASSERT_NO_FATAL_FAILURE(startAndConnect());
  EXPECT_TRUE(view.drop({QUrl::fromLocalFile(folder.path().c_str()), file}));
  EXPECT_TRUE(view.shows("开始发送 报告 #1 100%.txt，跳过 1 个文件夹"));
  EXPECT_TRUE(
      waitUntil([] { return readFile(defaultTransferDirectory() / "报告 #1 100%.txt") == "dropped"; }));

  folder.write("a", "first");
  folder.write("b", "second");
  view.click("发送文件");
  auto* const picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  ASSERT_TRUE(picker);
  picker->setDirectory(folder.path().c_str());
  picker->findChild<QLineEdit*>()->setText(R"("a" "b")");
  QTest::keyClick(picker, Qt::Key_Return);
  EXPECT_TRUE(view.shows("开始发送 2 个文件"));
  EXPECT_TRUE(waitUntil([] { return readFile(defaultTransferDirectory() / "b") == "second"; }));
}

TEST_F(HostPane, ShowsWhatAPeerSaysAsPlainText) {
  const std::string markup = "<b>x</b>";
  model.didChangeState(hostState::Connected{markup});
  model.didLog(markup);
  model.didUpdateTransfer({.id = 99, .fileName = markup, .finished = true});
  model.showToast(markup.c_str());
  ASSERT_TRUE(view.shows(markup.c_str()));
  runFor(100ms);

  int places = 0;
  for (const QQuickItem* text : texts(view.window().contentItem())) {
    if (!text->property("text").toString().contains(markup.c_str())) continue;
    ++places;
    EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText);
  }
  EXPECT_GE(places, 3) << "the badge, the card's title and the log, at the least";
  model.didChangeState(hostState::Stopped());
}

TEST_F(HostPane, TheLogShowsItsLast120LinesAndFollowsThemWhenFull) {
  const auto log = [&](int number) { model.appendLog(QString("line %1").arg(number)); };
  const auto isInSight = [&](int number) {
    const QQuickItem* const line = view.find(QString("line %1").arg(number));
    return line && line->mapToScene({0, line->height()}).y() < view.window().height() - 18;
  };
  for (int number = 1; number <= 250; ++number) log(number);
  EXPECT_TRUE(waitUntil([&] { return isInSight(250); }));
  EXPECT_TRUE(view.find("line 131"));
  EXPECT_FALSE(view.find("line 130"));

  QQuickItem* area = view.find("line 250");
  while (!area->inherits("QQuickFlickable")) area = area->parentItem();
  ASSERT_TRUE(waitUntil([&] { return area->property("atYEnd").toBool(); }));
  runFor(200ms);
  area->setProperty("contentY", 0);
  log(251);
  view.window().grabWindow();
  EXPECT_TRUE(waitUntil([&] { return isInSight(251); }));
}

TEST_F(HostPane, WarnsOfMissingPermissionsAndFitsEverySize) {
  view.click("启动主机");
  view.click("120");
  ASSERT_TRUE(view.shows("等待连接"));
  {
    const OtherXServer server("-extension XTEST -extension DAMAGE");
    view.click("刷新状态");
    EXPECT_TRUE(view.shows("辅助功能未授权：控制端只能观看，无法操作"));
    EXPECT_TRUE(view.shows("屏幕录制未授权：控制端看不到画面"));
    for (const QSize size : {QSize(880, 600), QSize(1120, 720)}) {
      view.window().resize(size);
      EXPECT_TRUE(waitUntil([&] {
        return view.window().contentItem()->size() == size && textsThatDoNotFit().isEmpty();
      })) << textsThatDoNotFit().join('\n').toStdString();
    }
  }
  EXPECT_TRUE(view.hides("去授权")) << "the poll notices the grants";
  view.click("60");
}

TEST_F(HostPane, TheHostsToastShowsOnlyWithItsPane) {
  view.click("控制远程");
  EXPECT_TRUE(view.shows("未连接") && view.hides("启动主机"));
  model.showToast("主机的话");
  runFor(100ms);
  EXPECT_FALSE(view.find("主机的话"));
  view.click("作为主机");
  model.showToast("主机的话");
  EXPECT_TRUE(view.shows("主机的话") && view.shows("未启动"));
}

TEST_F(HostPane, AWaitingHostDrawsNothing) {
  view.click("启动主机");
  ASSERT_TRUE(view.shows("等待连接"));
  Instant lastFrame = Clock::now();
  const QObject listener;
  QObject::connect(&view.window(), &QQuickWindow::frameSwapped, &listener, [&] { lastFrame = Clock::now(); });
  // Longer than the beats of the statistics and of the permission poll.
  EXPECT_TRUE(waitUntil([&] { return Clock::now() - lastFrame > 2500ms; }));
}

}  // namespace
}  // namespace qel::test
