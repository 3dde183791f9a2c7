/*
 * Runs the program on the test's own desktop and follows it through closing, tray commands, second
 * launches, restarts and signals. State is read from outside: windows through xdotool, the host
 * through a probe of its port, and progress through log lines. Those lines are counted over the
 * whole output of one launch, so later steps wait for higher counts. Keyboard steps depend on the
 * order of menu entries and controls, and mouse steps on fixed pixels, so a change of layout has
 * to be followed here.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "EndToEnd/Application/TwoMachines.h"
#include "Platform/Settings.h"
#include "RemoteCore/Client/ClientService.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

/// The program around its window: launching, the tray, restarting and quitting.
class Shell : public testing::Test {
 protected:
  // A fixture is built for each test, so settings saved by one, such as the window's place or the
  // host's automatic start, don't reach the next.
  Shell() { std::filesystem::remove(Settings().file()); }

  /// Of the windows on the screen that have our title.
  static std::string windows(const std::string& query = "") {
    // The search fails when any window goes while it runs.
    for (;;) {
      const auto found =
          shell("xdotool 2>$TMPDIR/search-errors search --onlyvisible --name '^QEL ' " + query);
      // A failing grep means that no window vanished during the search, and the answer stands,
      // even when it is empty. Otherwise the search is repeated, and its redirection empties the
      // error file first.
      if (shell("grep -q BadWindow $TMPDIR/search-errors").status != 0) return found.output;
    }
  }

  static bool hostAnswers() {
    return std::holds_alternative<hostProbe::Success>(probeHost("127.0.0.1", Ports::control, 10s));
  }

  // The key goes to the window that has the focus, so ours must be active when this is called.
  void closeWindow() const {
    machine.xdotool("key alt+F4");
    ASSERT_TRUE(waitUntil([] { return windows().empty(); }));
  }

  // For tests that make the program end by themselves; Machine::quit() would send a signal of its
  // own.
  bool endsCleanly() {
    return waitUntil([&] { return machine.program().status().has_value(); }) &&
           machine.program().status() == 0;
  }

  /// A panel that holds tray icons, in the top-left corner.
  void startTray() {
    tray.emplace("exec trayer --edge top --align left --widthtype request --height 32 2>/dev/null");
    ASSERT_TRUE(waitUntil([] { return shell("xdotool search --onlyvisible --class trayer").status == 0; }));
  }

  /// Opens the menu of our tray icon and picks an entry with these keys.
  void choose(const std::string& keys) const {
    // Moves the pointer to a spot that an open menu covers and reports what lies there. The report
    // names the window under the pointer, so it differs from the bare desktop's while the menu is
    // open and matches it again once the menu has closed.
    const auto atMenuTitle = [] { return shell("xdotool mousemove 100 28 getmouselocation").output; };
    const std::string desktop = atMenuTitle();
    // Nothing tells us when the tray has laid the icon out and passes clicks on to it.
    ASSERT_TRUE(waitUntil([&] {
      // The click is repeated, with up to 5 seconds for the menu to appear after each one.
      machine.xdotool("mousemove 16 16 click 3");
      return waitUntil([&] { return atMenuTitle() != desktop; }, 5s);
    }));
    machine.xdotool("key " + keys + " Return");
    ASSERT_TRUE(waitUntil([&] { return atMenuTitle() == desktop; }));
  }

  /// Whether the mode switch has the controller's side chosen, and not the host's.
  [[nodiscard]] bool choosesController(bool controller) const {
    return waitUntil([&] {
      const QImage window = machine.windowImage();
      const auto chosen = [&](int x) { return window.valid(x, 45) && isNear(window.pixel(x, 45), 0x38383C); };
      // Both halves must agree, so a switch caught between two states doesn't pass. An empty image
      // makes both samples false and fails for either side.
      return chosen(650) == controller && chosen(470) == !controller;
    });
  }

  // Counts at once and exactly, whereas Machine::logs() is content with more than it asked for.
  int countOf(const std::string& text) {
    return static_cast<int>(QByteArray::fromStdString(machine.program().output()).count(text.c_str()));
  }

  // Declared before the machine and so destroyed after it: the panel outlives the program whose
  // icon it holds.
  std::optional<Process> tray;
  Machine machine;
};

TEST_F(Shell, WithoutADisplayItSaysSoInOneLine) {
  for (const char* mode : {"", "--self-test"}) {
    const auto [status, output] = shell(fmt::format("env -u DISPLAY {} {} 2>&1", QEL_PROGRAM, mode));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(output, "qel-remote: cannot open the X11 display; check DISPLAY\n");
  }
}

TEST_F(Shell, ClosingKeepsTheHostAndASecondLaunchBringsTheWindowBack) {
  machine.launch("--auto-host");
  // The window manager and the program may still be placing the window when it first has the focus.
  std::string window;
  ASSERT_TRUE(waitUntil([&] {
    // window holds the previous reading until it is exchanged for a new one. Two equal readings
    // 300 ms apart, neither empty, count as settled.
    const std::string before = std::exchange(window, windows("getwindowgeometry"));
    runFor(300ms);
    return !window.empty() && window == before;
  }));
  ASSERT_NO_FATAL_FAILURE(closeWindow());
  EXPECT_TRUE(hostAnswers());

  // The second process must end with 0 by itself, leaving the first to show its window.
  EXPECT_EQ(shell(QEL_PROGRAM).status, 0);
  // The geometry text includes the window's id, so this asks for the same window and not just the
  // same place.
  EXPECT_TRUE(waitUntil([&] { return windows("getwindowgeometry") == window; }))
      << windows("getwindowgeometry") << "in place of\n"
      << window;
}

TEST_F(Shell, TheTrayItemShowsTheWindowTogglesTheHostAndQuits) {
  ASSERT_NO_FATAL_FAILURE(startTray());
  machine.launch();
  // The icon must be in the panel before the window is closed, since the menu is then the way
  // back.
  ASSERT_TRUE(waitUntil([] { return shell("xwininfo -name panel -tree | grep -q qel-remote").status == 0; }));
  ASSERT_NO_FATAL_FAILURE(closeWindow());

  // The first Down selects the first entry, so two reach the host's switch. Up, used at the end,
  // goes round to the last entry, which quits.
  choose("Down Down");
  EXPECT_TRUE(machine.logs("主机已就绪"));
  choose("Down Down");
  EXPECT_TRUE(machine.logs("主机已停止"));
  choose("Down");
  EXPECT_TRUE(waitUntil([] { return !windows().empty(); }));
  choose("Up");
  EXPECT_TRUE(endsCleanly());
}

// The tray entries are: show the window, start or stop the host, disconnect, quit.
TEST_F(Shell, EachShowingOfTheWindowStartsAndConnectsAgainAsTheCommandLineSays) {
  ASSERT_NO_FATAL_FAILURE(startTray());
  machine.launch("--auto-host " + connectArguments, "QEL_PASSWORD=" + connectionCode);
  ASSERT_TRUE(machine.logs("已连接到 "));
  EXPECT_TRUE(choosesController(true));

  // While both roles run, showing the window again starts nothing and connects nowhere.
  ASSERT_NO_FATAL_FAILURE(closeWindow());
  ASSERT_NO_FATAL_FAILURE(choose("Down"));
  ASSERT_TRUE(waitUntil([] { return !windows().empty(); }));

  const std::vector<std::function<void()>> showings = {
      [&] { ASSERT_NO_FATAL_FAILURE(choose("Down")); },
      [] { ASSERT_EQ(shell(QEL_PROGRAM).status, 0); },
  };
  // Round 1 waits for the first disconnection and stop, then for the second start and connection;
  // round 2 waits for one more of each.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round == 1 ? "from the tray" : "by a second launch");
    ASSERT_NO_FATAL_FAILURE(choose("Down Down Down"));
    ASSERT_TRUE(machine.logs("已断开连接", round));
    ASSERT_NO_FATAL_FAILURE(choose("Down Down"));
    ASSERT_TRUE(machine.logs("主机已停止", round));
    // Chooses the host's side, so that finding the controller's side chosen below proves that the
    // showing switched it.
    machine.click({470, 54});
    ASSERT_TRUE(choosesController(false));
    ASSERT_NO_FATAL_FAILURE(closeWindow());

    showings[round - 1]();
    EXPECT_TRUE(machine.logs("主机已就绪", round + 1));
    EXPECT_TRUE(machine.logs("已连接到 ", round + 1));
    EXPECT_TRUE(choosesController(true));
  }
  // One start at launch and one in each round make three. A fourth would mean that the showing
  // while both roles ran had started or connected something.
  EXPECT_EQ(countOf("主机已就绪"), 3);
  EXPECT_EQ(countOf("正在连接 127.0.0.1:17999"), 3);
}

TEST_F(Shell, HidesOtherApplicationsButNotItself) {
  const Process other("exec xlogo");
  const auto otherShows = [] { return shell("xdotool search --onlyvisible --class XLogo").status == 0; };
  ASSERT_TRUE(waitUntil(otherShows));
  machine.launch();
  machine.xdotool("key ctrl+alt+h");
  EXPECT_TRUE(waitUntil([&] { return !otherShows(); }));
  EXPECT_TRUE(waitUntil([] { return !windows().empty(); }));
}

TEST_F(Shell, OpensWhereItWasLeft) {
  machine.launch();
  machine.xdotool("getactivewindow windowsize --sync 900 640 windowmove --sync 2000 30");
  // Leaves out the line with the window's id, which differs in a new process.
  const std::string geometry = "getwindowgeometry | tail -2";
  // Quitting waits until the new place has been saved. The prefix accepts an x such as 2000 or
  // 2005.
  ASSERT_TRUE(waitUntil([] { return Settings().text("QELMainWindow").value_or("").starts_with("200"); }));
  std::string left;
  ASSERT_TRUE(waitUntil([&] { return !(left = windows(geometry)).empty(); }));
  machine.xdotool("key ctrl+q");
  ASSERT_TRUE(endsCleanly());
  machine.launch();
  EXPECT_TRUE(waitUntil([&] { return windows(geometry) == left; })) << left;
}

TEST_F(Shell, RestartingHandsThePortsToOneNewProcess) {
  // Set before the launch, so that the host starts by itself in the first process and again in its
  // successor.
  Settings().setBoolean("qel.autoStartHost", true);
  machine.launch();
  ASSERT_TRUE(machine.logs("主机已就绪"));
  // The restart button is the last control but one.
  machine.xdotool("key shift+Tab shift+Tab space space");
  ASSERT_TRUE(endsCleanly());

  // The successor writes to the same output, so its start is the second one counted there.
  ASSERT_TRUE(machine.logs("主机已就绪", 2));
  ASSERT_TRUE(waitUntil([] { return !windows().empty(); }));
  EXPECT_EQ(std::ranges::count(windows(), '\n'), 1);
  EXPECT_TRUE(hostAnswers());
  // The launched process has ended, so the signal must reach its successor. The test has to stop
  // it here, because ~Machine() sees a status already and won't call quit().
  machine.program().signal(SIGTERM);
  EXPECT_TRUE(machine.logs("主机已停止", 2));
  EXPECT_TRUE(waitUntil([] { return windows().empty(); }));
}

TEST_F(Shell, AnInstalledProgramCanBecomeALoginItem) {
  const TemporaryFolder prefix;
  const auto build = std::filesystem::path(QEL_PROGRAM).parent_path();
  ASSERT_EQ(
      shell(fmt::format("cmake --install '{}' --prefix {}", build.string(), prefix.path().string())).status,
      0);
  const std::string installed = prefix.path() / "bin/qel-remote";
  const std::string command = "Exec=\"" + installed + "\"\n";
  EXPECT_THAT(readFile(prefix.path() / "share/applications/org.qel.remote.desktop"), HasSubstr(command));
  EXPECT_TRUE(exists(prefix.path() / "share/icons/hicolor/256x256/apps/org.qel.remote.png"));

  // The autostart folder is a sibling of the settings folder: with settings in a/b/file, the entry
  // is in a/autostart.
  const auto entry = Settings().file().parent_path() / "../autostart/org.qel.remote.desktop";
  const auto flipLoginSwitch = [&] {
    // The order of the controls is settled only once the window has been drawn, logo and all.
    EXPECT_TRUE(waitUntil([&] {
      // windowImage() may be empty while the window is being resized, so that is ruled out before
      // the pixel is read.
      const QImage window = machine.windowImage();
      return !window.isNull() && qBlue(window.pixel(22, 55)) > 200;
    }));
    // Walks backwards from where the focus starts, so a control added or removed on the way
    // changes the 19.
    machine.xdotool("key --repeat 19 shift+Tab key space");
  };
  machine.launch("", "", installed);
  flipLoginSwitch();
  EXPECT_TRUE(waitUntil([&] { return readFile(entry).ends_with(command); }));
  machine.quit();

  machine.launch("", "", installed);
  // The same keys must now remove the entry, which works only if the new process found the switch
  // on.
  flipLoginSwitch();
  EXPECT_TRUE(waitUntil([&] { return !exists(entry); }));
}

TEST_F(Shell, QuittingReleasesInputAndDeletesPartialFiles) {
  const TemporaryFolder folder;
  const auto endless = folder.write("endless.bin", "");
  // 7 GiB in size but without written data, so the transfer is still under way when the signal
  // comes.
  std::filesystem::resize_file(endless, 7LL << 30);

  // launch() puts its variables right after env, so an option of env can be passed there as well.
  // It undoes an ignored SIGHUP, which the program would otherwise inherit.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    // The tests themselves may run under nohup.
    machine.launch("--auto-host", "--default-signal=HUP QEL_PASSWORD=" + connectionCode);
    ASSERT_TRUE(machine.logs("主机已就绪"));
    InputRecorder recorder;
    const auto controller = ClientService::create();
    controller->connect("127.0.0.1", connectionCode, Ports::control, Ports::file, false);
    ASSERT_TRUE(waitUntil([&] { return controller->isFileChannelReady(); }));
    controller->sendFile(endless);
    // The key brings Shift along, so with the mouse button three things are held.
    controller->send(RemoteInputEvent::key(0, true, ModifierFlag::shift));
    controller->send(RemoteInputEvent::mouseButton(0, true, 1));
    ASSERT_TRUE(
        waitUntil([&] { return recorder.held().size() == 3 && !is_empty(defaultTransferDirectory()); }));

    machine.program().signal(signal);
    EXPECT_TRUE(endsCleanly());
    // Checked after the program has ended but before the controller disconnects, so the releases
    // and the deletion must come from the quitting itself.
    EXPECT_THAT(recorder.held(), IsEmpty());
    EXPECT_TRUE(is_empty(defaultTransferDirectory()));
    EXPECT_TRUE(controller->disconnectAndWait(30s));
  }
}

}  // namespace
}  // namespace qel::test
