#pragma once

#include <gmock/gmock.h>

#include "RemoteCore/Host/HostService.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"
#include "Support/HostRecorder.h"
#include "Support/Monitors.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {

/// A real host on this desktop. Every test that uses it also checks that the code stays out of the log.
class HostFixture : public testing::Test {
 protected:
  static constexpr auto testCode = "TESTS-CODE2-34567";
  static constexpr std::uint32_t red = 0xC03020, green = 0x20B040, blue = 0x2040D0;
  /// Where the second monitor begins.
  static constexpr int rightMonitorX = 1920;

  HostFixture() { setenv("QEL_PASSWORD", testCode, true); }

  ~HostFixture() override {
    if (host) {
      EXPECT_TRUE(host->stopAndWait(30s));
      flushReports();
      EXPECT_THAT(hostSaw->log, testing::Each(testing::Not(testing::HasSubstr(host->currentPassword()))));
    }
    if (hasChangedMonitors_) placeRightMonitor(rightMonitorX, 0);
    std::filesystem::remove_all(defaultTransferDirectory());
  }

  /// With `settings` and `hostTimeouts` as they are now, in place of any earlier host.
  void makeHost() {
    host.reset();
    hostSaw = std::make_shared<HostRecorder>();
    host = HostService::create(settings, hostTimeouts);
    host->setDelegate(hostSaw);
  }

  void startHost() {
    makeHost();
    host->start();
  }

  /// Changes the settings of the running host as the application does: on top of those it holds.
  void change(const std::function<void(HostSettings&)>& edit) {
    settings = host->settingsSnapshot();
    edit(settings);
    host->update(settings);
    settings = host->settingsSnapshot();
  }

  /// Delivers all that the host has to report about what it was asked so far.
  void flushReports() {
    host->state();
    const auto isDone = std::make_shared<bool>(false);
    mainQueue().post([isDone] { *isDone = true; });
    EXPECT_TRUE(waitUntil([&] { return *isDone; }));
  }

  [[nodiscard]] bool hostLogs(const std::string& start, int times = 1) {
    return waitUntil([&] { return hostSaw->logged(start) >= times; });
  }
  [[nodiscard]] bool hostBecomes(const HostState& state) {
    return waitUntil([&] { return hostSaw->is(state); });
  }

  std::uint32_t leftDisplay() const { return host->displays().at(0).id; }
  std::uint32_t rightDisplay() const { return host->displays().at(1).id; }

  // The monitor is back in its place after the test.
  void unplugRightMonitor() {
    hasChangedMonitors_ = true;
    EXPECT_EQ(shell("xrandr --delmonitor R").status, 0);
  }
  void placeRightMonitor(int x, int y, int width = 1280, int height = 720) {
    hasChangedMonitors_ = true;
    placeMonitor("R", x, y, width, height);
  }

  /// The names in the receive folder, partial files included.
  static std::vector<std::string> receivedFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(defaultTransferDirectory())) {
      names.push_back(entry.path().filename());
    }
    return names;
  }

  /// The desktop's clipboard, as another program sees it.
  static std::string pastedText() { return shell("xclip -o -selection clipboard 2>/dev/null").output; }
  static void copyText(const std::string& text) {
    shell("printf '" + text + "' | xclip -selection clipboard >/dev/null 2>&1");
  }

  // The smallest pictures, so that sanitized builds on a busy machine keep up.
  HostSettings settings{.quality = QualityPreset::smooth,
                        .fps = 30,
                        .audioEnabled = false,
                        .clipboardEnabled = true,
                        .allowIncomingFiles = true,
                        .preferredDisplayID = std::nullopt,
                        .codecPreference = CodecPreference::h264};
  /// Too long to get in the way of a test that is not about them.
  HostTimeouts hostTimeouts{.authentication = 5min, .heartbeat = 5min, .throttleWindow = 5min};
  std::shared_ptr<HostService> host;
  std::shared_ptr<HostRecorder> hostSaw;

 private:
  bool hasChangedMonitors_ = false;
};

}  // namespace qel::test
