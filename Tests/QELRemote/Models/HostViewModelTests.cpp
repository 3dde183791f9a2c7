#include <gmock/gmock.h>

#include <fstream>

#include "Platform/Program.h"
#include "Platform/Settings.h"
#include "QELRemote/Models/HostViewModel.h"
#include "Support/Files.h"
#include "Support/Keyring.h"
#include "Support/OtherXServer.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::StartsWith;

class HostModel : public testing::Test {
 protected:
  HostModel() { store("{}"); }
  ~HostModel() override { quit(); }

  static void store(const std::string& json) {
    std::filesystem::create_directories(Settings().file().parent_path());
    std::ofstream(Settings().file()) << json;
  }

  void launch(Duration pollInterval = 1h) {
    quit();
    model = HostViewModel::make({.toast = 1h}, pollInterval);
  }

  void quit() {
    if (const auto old = std::exchange(model, nullptr)) {
      EXPECT_TRUE(old->service().stopAndWait(30s));
    }
  }

  std::string toast() const { return model->toast().toStdString(); }
  bool comesToRun() const {
    return waitUntil([&] { return model->isRunning(); });
  }

  Keyring keyring;
  std::shared_ptr<HostViewModel> model;
};

TEST_F(HostModel, SettingsSurviveARestart) {
  launch();
  model->setQuality(0);
  model->setFps(120);
  model->setCodecPreference(2);
  model->setAudioEnabled(false);
  model->setClipboardEnabled(false);
  model->setAllowIncomingFiles(false);
  const HostSettings chosen{QualityPreset::smooth, 120, false, false, false, {}, CodecPreference::h264};
  EXPECT_EQ(model->service().settingsSnapshot(), chosen);
  launch();
  EXPECT_EQ(model->service().settingsSnapshot(), chosen);
}

TEST_F(HostModel, IgnoresBadStoredValuesKeyByKey) {
  const HostSettings defaults{QualityPreset::high, 60, true, true, true, {}, CodecPreference::automatic};
  for (const std::string bad : {R"("qel.quality": 7, "qel.fps": 45, "qel.codec": -1, "qel.display": 0)",
                                R"("qel.quality": "1", "qel.audio": "no", "qel.display": 4294967296)",
                                R"("qel.quality": 4294967297, "qel.fps": 30.5, "qel.display": -3)"}) {
    store(R"({"qel.clipboard": false, )" + bad + "}");
    launch();
    HostSettings expected = defaults;
    expected.clipboardEnabled = false;
    EXPECT_EQ(model->service().settingsSnapshot(), expected) << bad;
  }
  store(R"({"qel.display": 4294967295})");
  launch();
  EXPECT_EQ(model->service().settingsSnapshot().preferredDisplayID, 4294967295);
}

TEST_F(HostModel, AutomaticHostingStartsAtLaunchAndAgainAfterAStop) {
  launch();
  model->setAutoStartHost(true);
  EXPECT_EQ(toast(), "已开启自动托管：登录后自动启动主机");
  ASSERT_TRUE(comesToRun());

  launch(20ms);
  ASSERT_TRUE(comesToRun());
  model->toggle();
  EXPECT_TRUE(waitUntil([&] { return model->logs()->text().count("主机已就绪") == 2; }));

  model->setAutoStartHost(false);
  model->toggle();
  ASSERT_TRUE(waitUntil([&] { return !model->isRunning(); }));
  runFor(200ms);
  EXPECT_FALSE(model->isRunning());
}

TEST_F(HostModel, AFailedStartIsReportedAndRetriedOnlyByThePoll) {
  const auto rival = HostViewModel::make();
  rival->start();
  launch();
  model->setAutoStartHost(true);
  ASSERT_TRUE(waitUntil([&] { return model->statusTitle() == "启动失败"; }));
  runFor(200ms);
  EXPECT_EQ(model->logs()->text().count("错误：" + model->statusSubtitle()), 1);
  model->start();
  EXPECT_EQ(model->toast(), "启动失败：" + model->statusSubtitle());

  ASSERT_TRUE(rival->service().stopAndWait(30s));
  model->refreshPermissions();
  EXPECT_TRUE(comesToRun());
}

TEST_F(HostModel, NeedsScreenRecordingToStartButNotAccessibility) {
  launch();
  {
    const OtherXServer server("-extension DAMAGE");
    model->start();
    EXPECT_THAT(toast(), StartsWith("屏幕录制未授权"));
    EXPECT_EQ(model->service().state(), HostState(hostState::Stopped()));
  }
  const OtherXServer server("-extension XTEST");
  model->start();
  EXPECT_THAT(toast(), StartsWith("辅助功能未授权"));
  EXPECT_TRUE(comesToRun());
  quit();
}

TEST_F(HostModel, SaysWhetherANewCodeWasStored) {
  launch();
  model->regeneratePassword();
  EXPECT_EQ(toast(), "连接码已刷新");
  const QString stored = model->password();
  launch();
  EXPECT_EQ(model->password(), stored);

  keyring.lock();
  model->regeneratePassword();
  EXPECT_EQ(toast(), "连接码已刷新，但未能存入钥匙串，仅在本次运行中有效");
  EXPECT_NE(model->password(), stored);
  EXPECT_EQ(model->password().toStdString(), model->service().currentPassword());
}

TEST_F(HostModel, TellsOfAReplacedLegacyCodeUntilDismissed) {
  store(R"({"qel.host.password": "123456"})");
  launch();
  EXPECT_TRUE(model->property("credentialNotice").toString().startsWith("连接码已升级"));
  model->dismissCredentialNotice();
  EXPECT_EQ(model->property("credentialNotice"), "");
}

TEST_F(HostModel, ExplainsWhyFilesWereNotSent) {
  launch();
  const TemporaryFolder place;
  const QUrl folder = QUrl::fromLocalFile(place.path().c_str());
  const QUrl file = QUrl::fromLocalFile(place.write("a", "a").c_str());
  std::vector<std::string> toasts;
  QObject::connect(model.get(), &ViewModel::toastChanged, [&] { toasts.push_back(toast()); });
  // Something that is no file at all is passed over without a word. Had it been tried, its answer would come
  // before that of the next files, which come the same way.
  model->sendFiles({QUrl("https://example.org/a")});
  const std::pair<QList<QUrl>, std::string> cases[] = {
      {{folder, file}, "文件未发送；文件夹暂不支持，请压缩后发送"},
      {{folder, folder}, "暂不支持文件夹，请压缩后发送"},
      {{file, file}, "文件通道未就绪"},
  };
  for (const auto& [urls, expected] : cases) {
    model->sendFiles(urls);
    EXPECT_TRUE(waitUntil([&] { return toast() == expected; })) << toast();
  }
  EXPECT_THAT(toasts, testing::ElementsAre(cases[0].second, cases[1].second, cases[2].second));
}

TEST_F(HostModel, RefusesALoginItemOutsideAnInstallation) {
  launch();
  model->setLaunchAtLogin(true);
  EXPECT_EQ(toast(), "请先把 QEL 安装到 " + program::installFolder().string() + "，再开启登录时启动");
  EXPECT_EQ(model->property("launchAtLogin"), false);
}

TEST_F(HostModel, DiagnosticsNameTheRealSystemAndNoSecret) {
  launch();
  const QStringList lines = model->diagnosticReport().split('\n');
  ASSERT_EQ(lines.size(), 11);
  EXPECT_TRUE(lines[1].endsWith(shell("printf ' %s' $(uname -m | sed s/aarch64/arm64/)").output.c_str()));
  EXPECT_EQ(lines[7], "显示器：2 个");
  EXPECT_EQ(lines[9], "连接码：29 字符（钥匙串）");
  EXPECT_FALSE(lines.join("").contains(model->password()));
}

}  // namespace
}  // namespace qel::test
