/*
 * Kills one side of a running session, or its sound server, and checks that the other side carries
 * on and the session recovers. `SetUp` brings up host and controller, then waits for the file
 * channel and a first picture. The tests prove a live picture by painting a colour not shown
 * before, and a running transfer by files in the receiver's download folder.
 */
#include <fmt/format.h>

#include <list>

#include "EndToEnd/Application/TwoMachines.h"
#include "Support/Speakers.h"

namespace qel::test {
namespace {

/// A session between two further desktops, which the tests are free to damage.
class KillTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion leaves only the helper it stands in; this wrapper is what stops the caller
    // as well.
    ASSERT_NO_FATAL_FAILURE(launchHost());
    ASSERT_NO_FATAL_FAILURE(controller.launch(connectArguments));
    ASSERT_TRUE(host.logs("文件通道已建立"));
    ASSERT_TRUE(shows("00FF00"));
  }

  void launchHost() {
    host.launch("--auto-host", "QEL_PASSWORD=" + connectionCode);
    ASSERT_TRUE(host.logs("主机已就绪"));
  }

  /// Paints the host's desktop, and waits for that colour in the controller's window.
  [[nodiscard]] bool shows(const std::string& color) {
    // Foreground and background are the same colour, so the logo disappears and a plain 300x300
    // patch remains. The process has to live through the wait below.
    const Process painter(
        host.inside(fmt::format("exec xlogo -bg '#{0}' -fg '#{0}' -geometry 300x300+0+0 2>&1", color)));
    return waitUntil(
        [&] { return boundsOf(std::stoul(color, nullptr, 16), controller.windowImage()).width() > 100; });
  }

  /// Sends a file that takes minutes, through the picker that the button at this place opens.
  void beginSending(const Machine& sender, QPoint button, const Machine& receiver) {
    const auto endless = folder.write("endless.bin", "");
    // Extends the empty file to 7 GiB without writing the data.
    std::filesystem::resize_file(endless, 7LL << 30);
    sender.click(button);
    // The typed path goes to whichever window has the focus, so the picker must be active first.
    ASSERT_TRUE(waitUntil([&] {
      return sender.shell("xdotool getactivewindow getwindowname 2>&1").output.starts_with("发送文件到");
    }));
    sender.xdotool("type " + endless.string());
    sender.xdotool("key Return");
    ASSERT_TRUE(waitUntil([&] { return hasReceivedFiles(receiver); }));
  }

  static bool hasReceivedFiles(const Machine& machine) {
    return !machine.shell("find ~/Downloads -type f").output.empty();
  }

  static void killSoundServer(const Machine& machine) {
    // Finds the process listening on the PulseAudio socket and saves its command line before the
    // kill, because its /proc entry goes with it. The `&&` spares the server if the copy fails,
    // and the status then fails the test.
    const std::string kill =
        R"(server=$(ss -Hxlp src ${PULSE_SERVER#unix:} | grep -oP 'pid=\K\d+' | head -n 1)
      cp /proc/$server/cmdline ~/sound-server && kill -KILL $server)";
    ASSERT_EQ(machine.shell(kill).status, 0);
  }

  void restartSoundServer(const Machine& machine) {
    // The saved words are separated by NUL bytes, so `mapfile -d ''` restores them exactly, spaces
    // included. The process is kept in `servers` to outlast this call.
    servers.emplace_back(
        machine.inside(R"(mapfile -d '' words <~/sound-server; DISPLAY= exec "${words[@]}" 2>&1)"));
    ASSERT_TRUE(waitUntil([&] { return machine.shell("pactl info 2>&1").status == 0; }));
  }

  bool hearsTheHost() const {
    const Process noise(host.inside("exec pacat --latency-msec=50 </dev/urandom"));
    return speakersTurn(true, controller.inside(""));
  }

  TemporaryFolder folder;
  Machine host{"1280x800"};
  Machine controller{"1280x800"};
  // Declared last and so destroyed first, while the machines still exist.
  std::list<Process> servers;
};

TEST_F(KillTest, AHostOutlivesAControllerThatDiesWhileSending) {
  ASSERT_NO_FATAL_FAILURE(beginSending(controller, {987, 113}, host));
  // SIGKILL can't be handled, so the controller gets no chance to say goodbye or cancel the
  // transfer.
  controller.program().signal(SIGKILL);
  EXPECT_TRUE(host.logs("控制端已断开"));
  // The partly received file has to disappear too.
  EXPECT_TRUE(waitUntil([&] { return !hasReceivedFiles(host); }));

  ASSERT_NO_FATAL_FAILURE(controller.launch(connectArguments));
  EXPECT_TRUE(shows("FF00FF"));
}

TEST_F(KillTest, AControllerOutlivesAHostThatDiesWhileSendingAndReconnects) {
  ASSERT_NO_FATAL_FAILURE(beginSending(host, {110, 292}, controller));
  host.program().signal(SIGKILL);
  EXPECT_TRUE(controller.logs("与主机的连接已断开"));
  EXPECT_TRUE(waitUntil([&] { return !hasReceivedFiles(controller); }));

  // Only the host is started again, so a new colour in the picture shows that the controller
  // reconnected by itself.
  ASSERT_NO_FATAL_FAILURE(launchHost());
  EXPECT_TRUE(shows("FF00FF"));
}

TEST_F(KillTest, ThePictureGoesOnWithoutASoundServerAndSoundReturnsWithIt) {
  ASSERT_TRUE(hearsTheHost());
  // The pairs hold addresses, so the loop acts on the fixture's own machines, first the host and
  // then the controller.
  for (const auto& [machine, color] : {std::pair(&host, "FF00FF"), std::pair(&controller, "FFFF00")}) {
    ASSERT_NO_FATAL_FAILURE(killSoundServer(*machine));
    EXPECT_TRUE(shows(color));
    ASSERT_NO_FATAL_FAILURE(restartSoundServer(*machine));
    // Silence is awaited first, so that the sound heard next comes from the new noise and not from
    // the earlier one.
    ASSERT_TRUE(speakersTurn(false, controller.inside("")));
    EXPECT_TRUE(hearsTheHost());
  }
}

}  // namespace
}  // namespace qel::test
