#include "Platform/Pasteboard.h"
#include "RemoteCore/Host/ScriptedController.h"
#include "Support/OtherXServer.h"

namespace qel::test {
namespace {

using namespace testing;

class Streaming : public ControlledHost {
 protected:
  /// Waits for a whole second without a frame, and forgets the datagrams so far.
  bool videoFallsSilent() {
    hostSaw->stats.clear();
    const bool fell =
        waitUntil([&] { return Value(hostSaw->stats, Contains(Field(&HostStats::sentMbps, 0))); });
    controller->video.headers().clear();
    return fell;
  }

  /// How many pipelines were built since the last call.
  int rebuilds() {
    host->state();
    EXPECT_TRUE(controller->ping());
    int count = 0;
    while (controller->count(MessageType::activeDisplay) > 0)
      count += controller->take(MessageType::activeDisplay).has_value();
    return count;
  }
};

TEST_F(Streaming, PictureAndSoundWaitForTheControllerAfterEveryRebuild) {
  const Process noise("exec pacat --latency-msec=50 </dev/urandom");
  settings.audioEnabled = true;
  ASSERT_TRUE(logIn());
  auto& video = controller->video;
  auto& audio = controller->audio;
  const auto tokens = controller->acceptance.streams.value();

  std::uint32_t lastSequence = 0;
  for (int build = 0; build < 2; ++build) {
    ASSERT_TRUE(controller->take(MessageType::videoFormat));
    runFor(100ms);
    if (build > 0) lastSequence = audio.headers().back().seq;
    video.headers().clear();
    audio.headers().clear();
    runFor(300ms);
    EXPECT_THAT(video.headers(), IsEmpty());
    EXPECT_THAT(audio.headers(), IsEmpty());

    controller->send(MessageType::videoReady);
    ASSERT_TRUE(video.waitForAny() && audio.waitForAny());
    EXPECT_THAT(video.headers()[0], FieldsAre(true, 1, _, 0, _, tokens.videoToken));
    EXPECT_THAT(audio.headers()[0], FieldsAre(Gt(lastSequence), Gt(0), 0, _, tokens.audioToken));
    host->restartCapture();
  }
  EXPECT_TRUE(hostLogs("权限状态已变化，正在重启画面采集"));
}

TEST_F(Streaming, AStillScreenAnswersAKeyframeRequestAndFallsSilentAgain) {
  ASSERT_TRUE(logIn() && controller->acceptFormat() && controller->video.waitForAny());
  ASSERT_TRUE(videoFallsSilent());

  controller->send(MessageType::requestIDR);
  const auto& headers = controller->video.headers();
  ASSERT_TRUE(
      waitUntil([&] { return !headers.empty() && headers.back().frameID >= headers[0].frameID + 3; }));
  EXPECT_TRUE(headers[0].keyframe);
  EXPECT_TRUE(videoFallsSilent());
}

TEST_F(Streaming, OnlySettingsThatShapeTheStreamRebuildIt) {
  ASSERT_TRUE(logIn());
  ASSERT_EQ(rebuilds(), 1);
  const std::vector<std::pair<std::function<void(HostSettings&)>, int>> cases{
      {[](auto&) {}, 0},
      {[](auto& to) { to.clipboardEnabled = false; }, 0},
      {[](auto& to) { to.allowIncomingFiles = false; }, 0},
      {[](auto& to) { to.fps = 60; }, 1},
      {[](auto& to) { to.audioEnabled = true; }, 1},
      {[&](auto& to) { to.preferredDisplayID = rightDisplay(); }, 1},
      {[](auto& to) { to.preferredDisplayID.reset(); }, 1},
  };
  for (int index = 0; const auto& [edit, expected] : cases) {
    change(edit);
    EXPECT_EQ(rebuilds(), expected) << "case " << index++;
  }
  EXPECT_EQ(settings.preferredDisplayID, rightDisplay()) << "no preference leaves the display as it is";
  EXPECT_EQ(controller->count(MessageType::audioConfig), 1);
  EXPECT_EQ(controller->take(MessageType::audioConfig), Bytes{1});

  host->selectDisplay(0);
  EXPECT_EQ(rebuilds(), 0);
  change([](auto& to) { to.preferredDisplayID = 0; });
  EXPECT_EQ(settings.preferredDisplayID, leftDisplay());
}

TEST_F(Streaming, EachControllerGetsThreeRecoveriesOfAFailingCapture) {
  placeRightMonitor(5000, 0);  // Beyond the screen, where nothing can be read.
  settings.preferredDisplayID = DisplayInfo::queryAll().at(1).id;
  hostTimeouts.captureRecovery = 10ms;
  for (int session = 0; session < 2; ++session) {
    ASSERT_TRUE(logIn());
    for (int attempt = 0; attempt < 3; ++attempt)
      ASSERT_EQ(controller->notice(), "屏幕采集异常，正在恢复画面…");
    EXPECT_THAT(controller->notice(),
                Optional(AllOf(StartsWith("屏幕采集失败："), EndsWith("；请检查屏幕录制权限与共享显示器"))));
    runFor(200ms);
    EXPECT_EQ(rebuilds(), 4);
  }
  host->selectDisplay(leftDisplay());
  EXPECT_TRUE(controller->acceptFormat() && controller->video.waitForAny());
}

TEST_F(Streaming, TheControllerIsToldOfMissingPermissions) {
  settings.clipboardEnabled = false;
  // The general pasteboard would stay with the other server for good.
  const auto pasteboard = Pasteboard::general();
  const OtherXServer server("-screen 0 640x480x24 -extension XTEST -extension DAMAGE");
  ASSERT_TRUE(logIn());
  EXPECT_EQ(controller->notice(), "主机未开启“辅助功能”权限，画面可正常查看，但鼠标键盘无法控制");
  EXPECT_EQ(controller->notice(), "屏幕采集失败：缺少屏幕录制权限，请在系统设置中授权");
  controller->send(MessageType::input, RemoteInputEvent::key(0, true, 0).encode());
  EXPECT_TRUE(controller->ping());
  EXPECT_TRUE(host->stopAndWait(30s));
}

}  // namespace
}  // namespace qel::test
