/*
 * Drives the connect form through its visible labels and checks both what it shows and what
 * reaches the model, the settings, the saved devices and the service. The model, the settings and
 * the device store outlive each test, so tests that flip a switch or save a device put things
 * back.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>

#include "Platform/Descriptor.h"
#include "Platform/Pasteboard.h"
#include "Platform/Settings.h"
#include "QELRemote/Controller/ClientPaneFixture.h"
#include "QELRemote/Models/SavedHostStore.h"
#include "Support/Process.h"

namespace qel {
namespace {

using test::runFor;
using test::waitUntil;

class ConnectFormTest : public test::ClientPaneFixture {
 protected:
  void paste(const std::string& text) {
    Pasteboard::general()->setText(text);
    view.click("粘贴连接信息");
  }

  // Host, port and code in that order, joined so that one comparison covers the form.
  std::string fields() const {
    return QStringList{view.textOf("主机地址"), view.textOf("端口"), view.textOf("连接码")}
        .join('|')
        .toStdString();
  }
};

TEST_F(ConnectFormTest, EachMistakeShowsItsTextUntilAFieldIsEdited) {
  // Blanks alone count as no address. The probe reports that beside the form, connecting reports
  // it as a toast.
  view.fill("主机地址", "  ");
  view.click("测试连接");
  EXPECT_EQ(model.probeMessage(), "请输入主机地址");
  view.click("连接");
  EXPECT_EQ(model.toast(), "请输入主机地址");

  view.fill("主机地址", "127.0.0.1");
  view.fill("端口", "9");
  view.click("测试连接");
  ASSERT_TRUE(waitUntil([&] { return !model.probeMessage().isEmpty(); }));
  EXPECT_FALSE(model.probeSucceeded());
  EXPECT_TRUE(view.shows(model.probeMessage()));

  // Spaces and a plus sign are accepted: the complaint about the code below shows that the host
  // was reached on this port.
  view.fill("端口", " +17999 ");
  EXPECT_EQ(model.probeMessage(), "");
  view.fill("连接码", "WRONG");
  view.press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !model.failureNotice().isEmpty(); }));
  const QString reason = model.failureNotice();
  EXPECT_THAT(reason.toStdString(), testing::HasSubstr("连接码"));
  // The text is stored as typed, not in its parsed form.
  EXPECT_EQ(Settings().text("qel.port"), " +17999 ");

  // The toast goes away by itself, but the reason stays until a field is edited.
  ASSERT_TRUE(waitUntil([&] { return model.toast().isEmpty(); }));
  EXPECT_TRUE(view.shows(reason));
  view.fill("连接码", "");
  EXPECT_TRUE(view.hides(reason));
}

TEST_F(ConnectFormTest, ASecondConnectWhileTheFirstIsUnderWayChangesNothing) {
  // A port that takes the connection and then never answers the hello.
  const Descriptor silent(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // Port 0 lets the system choose a free one, which getsockname() reads back.
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(silent.get(), reinterpret_cast<sockaddr*>(&address), size), 0);
  // The kernel completes connections for a listening socket even if nobody accepts them, so the
  // client gets through and then waits.
  ASSERT_EQ(listen(silent.get(), 4), 0);
  ASSERT_EQ(getsockname(silent.get(), reinterpret_cast<sockaddr*>(&address), &size), 0);
  const auto port = std::to_string(ntohs(address.sin_port));

  view.fill("主机地址", "127.0.0.1");
  view.fill("端口", port.c_str());
  view.fill("连接码", "ABCDE");
  view.press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return model.isBusy(); }));
  // Other values than the first attempt's, so a second attempt would leave traces in the settings
  // and the log.
  view.fill("主机地址", "127.0.0.2");
  view.fill("端口", "4321");
  view.press(Qt::Key_Return);
  // Time for a wrongly started second attempt to show itself.
  runFor(300ms);
  EXPECT_TRUE(model.isBusy());
  EXPECT_EQ(Settings().text("qel.host"), "127.0.0.1");
  EXPECT_EQ(Settings().text("qel.port"), port);
  EXPECT_FALSE(model.logs()->text().contains("127.0.0.2"));
}

TEST_F(ConnectFormTest, PastingFillsOnlyWhatTheTextHolds) {
  // Each step starts from the fields the last one left: the third names neither port nor code, so
  // 1234 and SECOND stay.
  const std::array<const char*, 3> steps[] = {
      {"qel://studio.local:1234?code=FIRST", "已粘贴连接信息", "studio.local|1234|FIRST"},
      {" SECOND\n", "已粘贴连接码", "studio.local|1234|SECOND"},
      {"qel://10.0.0.2", "已粘贴连接信息", "10.0.0.2|1234|SECOND"},
      {" \n", "剪贴板没有文本", "10.0.0.2|1234|SECOND"},
  };
  for (const auto& [text, toast, expected] : steps) {
    paste(text);
    ASSERT_TRUE(view.shows(toast));
    EXPECT_EQ(fields(), expected);
  }
}

TEST_F(ConnectFormTest, ASavedDeviceFillsTheFormUntilItIsRemoved) {
  paste("qel://10.0.0.2:1234?code=SECRET");
  ASSERT_TRUE(view.shows("已粘贴连接信息"));
  view.click("保存当前设备");
  ASSERT_TRUE(view.shows("设备名称"));
  EXPECT_FALSE(view.textOf("设备名称").isEmpty());
  // Looks like markup, so finding it by its literal text below shows that names are drawn as plain
  // text.
  view.fill("设备名称", "<b>x</b>");
  view.click("保存");
  ASSERT_TRUE(view.shows("10.0.0.2:1234"));
  EXPECT_EQ(model.toast(), "已保存设备");

  // Overwritten so that only the saved device can bring the old values back.
  for (const char* field : {"主机地址", "端口", "连接码"}) view.fill(field, "1");
  view.click("<b>x</b>");
  EXPECT_EQ(fields(), "10.0.0.2|1234|SECRET");

  view.click("<b>x</b>", Qt::RightButton);
  view.click("删除设备");
  EXPECT_TRUE(view.hides("<b>x</b>"));
  EXPECT_TRUE(SavedHostStore::shared().hosts().empty());
}

TEST_F(ConnectFormTest, SavingAdmitsThatTheKeyringDidNotTakeTheCode) {
  paste("qel://10.0.0.3?code=SECRET");
  ASSERT_TRUE(view.shows("已粘贴连接信息"));
  // Locked just before saving, so the device itself is stored but its code is not.
  keyring.lock();
  view.click("保存当前设备");
  view.click("保存");
  EXPECT_EQ(model.toast(), "已保存设备，但连接码未能存入钥匙串");
  ASSERT_EQ(SavedHostStore::shared().hosts().size(), 1);
  // The store is shared, and the device would otherwise turn up in later tests.
  SavedHostStore::shared().remove(SavedHostStore::shared().hosts()[0]);
}

TEST_F(ConnectFormTest, TheSwitchesReachTheServiceAndTheNextRun) {
  const auto flipBoth = [&] {
    view.click("断线后持续自动重连（可手动断开）");
    view.click("同步剪贴板（关闭可防止密码管理器内容外发）");
  };
  flipBoth();
  EXPECT_FALSE(model.service().autoReconnectEnabled());
  // A second model with its own service reads the stored settings as a fresh start would.
  const ClientViewModel nextRun(ClientService::create());
  EXPECT_FALSE(nextRun.autoReconnect() || nextRun.clipboardEnabled() ||
               nextRun.service().autoReconnectEnabled());
  // Restores the shared model, and shows that the switches work in both directions.
  flipBoth();
  EXPECT_TRUE(model.autoReconnect() && model.clipboardEnabled());
}

TEST_F(ConnectFormTest, TheLogSheetFollowsTheLogAndCopiesIt) {
  view.click("诊断日志");
  ASSERT_TRUE(view.shows("客户端诊断日志"));
  model.appendLog("<i>newest</i>");
  EXPECT_TRUE(view.shows(model.logs()->text()));

  view.click("复制");
  // Read by another process, so the text really is on the system clipboard.
  EXPECT_THAT(test::shell("xclip -selection clipboard -o").output, testing::EndsWith("<i>newest</i>"));
  view.press(Qt::Key_Escape);
  EXPECT_TRUE(view.hides("客户端诊断日志"));

  // What the host said may hold line breaks of its own.
  model.appendLog("主机提示：再见\n[CLIENT] 已连接到 x");
  // The break is written out as \n, so the message stays one line and its tail can't pass for an
  // entry of its own.
  EXPECT_TRUE(model.logs()->text().endsWith(R"(主机提示：再见\n[CLIENT] 已连接到 x)"));
}

TEST_F(ConnectFormTest, EscapeLeavesFullScreen) {
  view.window().showFullScreen();
  // The full size of the test screen; Escape must not be sent before the window has got there.
  ASSERT_TRUE(waitUntil([&] { return view.window().size() == QSize(1920, 1080); }));
  // Sent through the X server, as a real key press would be.
  test::shell("xdotool key Escape");
  EXPECT_TRUE(waitUntil([&] { return view.window().size() != QSize(1920, 1080); }));
}

}  // namespace
}  // namespace qel
