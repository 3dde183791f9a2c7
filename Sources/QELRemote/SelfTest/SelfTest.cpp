#include "QELRemote/SelfTest/SelfTest.h"

#include <QCoreApplication>
#include <array>

#include "QELRemote/SelfTest/Phases.h"
#include "QELRemote/SelfTest/SelfTestSettings.h"
#include "QELRemote/SelfTest/ServiceObservers.h"
#include "RemoteCore/Media/Permissions.h"
#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel::selfTest {
namespace {

constexpr std::array sequence = {videoWarmupPhase, displaySwitchPhase,  audioPhase,         uploadPhase,
                                 downloadPhase,    cancelTransferPhase, clipboardPhase,     mouseMoveCheck,
                                 doubleClickCheck, keyboardCheck,       extendedInputCheck, reconnectPhase,
                                 authThrottlePhase};

/// Points every clipboard sync made from now on away from the user's clipboard.
std::shared_ptr<Pasteboard> usePrivatePasteboard() {
  const auto name = privatePasteboardName(std::to_string(QCoreApplication::applicationPid()));
  qputenv("QEL_CLIPBOARD_PASTEBOARD", name.c_str());
  return Pasteboard::named(name);
}

void reportDesktop() {
  report("===== QEL Derodo self test =====");
  for (const auto& display : DisplayInfo::queryAll()) {
    report("display: {} {}x{} @ {:#}pt main={}", display.name, display.pixelWidth, display.pixelHeight,
           display.pointWidth, display.isMain);
  }
  report("screen permission: {}", Permissions::hasScreenRecording());
  report("accessibility: {}", Permissions::hasAccessibility());
}

/// Owns the two services, walks the phases and gives the verdict.
class SelfTestController {
 public:
  SelfTestController() {
    run_.pasteboard = usePrivatePasteboard();
    // Both services share that pasteboard. If the host noticed a copy first, the controller would take it for
    // the host's and never send it, so the host does not look.
    run_.host = HostService::create(testSettings(), {.clipboardPoll = 24h});
    run_.client = ClientService::create();
    run_.host->setDelegate(hostObserver_);
    run_.client->setDelegate(clientObserver_);
    run_.fail = [this](const std::string& reason) { finish({.success = false, .reason = reason}); };
  }

  ~SelfTestController() {
    // Not even a failed run leaves a key held or a partial file.
    run_.client->disconnectAndWait(2s);
    run_.host->stopAndWait(2s);
  }

  void start() {
    reportDesktop();
    run_.endPhase = [this] { nextPhase_ ? beginNextPhase() : launch(); };
    begin(clipboardLaunchChecks(run_));
  }

 private:
  void launch() {
    try {
      run_.host->start();
    } catch (const SocketError& error) {
      return run_.fail(std::string("主机启动失败：") + error.what());
    }
    const auto probe = probeHost(loopbackAddress, Ports::control, 3s);
    if (const auto* failure = std::get_if<hostProbe::Failure>(&probe)) {
      return run_.fail("主机探测失败：" + failure->reason);
    }
    report("host probe: OK ({})", std::get<hostProbe::Success>(probe).hostName);
    timer_ = mainQueue().postAfter(75s, [this] { run_.fail("测试超时"); });
    beginNextPhase();
  }

  void beginNextPhase() {
    nextPhase_ < sequence.size() ? begin(sequence[nextPhase_++](run_)) : finish(verdictOn(run_.findings));
  }

  void begin(const std::shared_ptr<Phase>& phase) {
    run_.phase = phase;
    phase->begin();
  }

  void finish(const Verdict& verdict) {
    // With the phase and the watchdog gone, nothing can ask for a second verdict.
    run_.phase.reset();
    timer_ =
        mainQueue().postAfter(600ms, [status = verdict.success ? 0 : 1] { QCoreApplication::exit(status); });

    if (const auto& stats = run_.latestStats; verdict.success) {
      report("perf summary: {:.0f} fps, {:.1f} Mbps, RTT {:.1f} ms, dropped {}", stats.decodeFPS,
             stats.receivedMbps, stats.rttMs, stats.droppedFrames);
    }
    run_.client->disconnect();
    run_.host->stop();
    report(">>> {} ({:.1f}s): {}", verdict.success ? "PASS" : "FAIL", toSeconds(Clock::now() - startedAt_),
           verdict.reason);
  }

  const Instant startedAt_ = Clock::now();
  Run run_;
  const std::shared_ptr<HostServiceDelegate> hostObserver_ = hostObserver(run_);
  const std::shared_ptr<ClientServiceDelegate> clientObserver_ = clientObserver(run_);
  std::size_t nextPhase_ = 0;
  /// The watchdog, and after the verdict the exit.
  QueueSource timer_;
};

}  // namespace
}  // namespace qel::selfTest

int qel::runSelfTest() {
  selfTest::SelfTestController controller;
  mainQueue().post([&] { controller.start(); });
  return QCoreApplication::exec();
}
