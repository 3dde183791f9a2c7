#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/Pasteboard.h"
#include "Platform/Queue.h"
#include "QELRemote/SelfTest/Report.h"
#include "RemoteCore/Client/ClientService.h"
#include "RemoteCore/Host/HostService.h"

// The whole self test runs on the main thread.
namespace qel::selfTest {

class Phase;

/// What the phases share.
struct Run {
  struct ClipboardCounts {
    int texts = 0;
    int images = 0;
  };

  std::shared_ptr<HostService> host;
  std::shared_ptr<ClientService> client;
  /// The private one that both services sync.
  std::shared_ptr<Pasteboard> pasteboard;

  /// The one under way; none after the verdict.
  std::shared_ptr<Phase> phase;
  Work endPhase;
  std::function<void(const std::string& reason)> fail;
  Findings findings;

  // What the services have reported.
  std::int64_t decodedFrames = 0;
  std::int64_t formatsReceived = 0;
  /// Pictures decoded and formats received before the display switch began.
  std::int64_t framesBeforeSwitch = 0;
  std::int64_t formatsBeforeSwitch = 0;
  ClientStats latestStats;
  ClipboardCounts hostClipboard;
  ClipboardCounts clientClipboard;

  std::int64_t phaseFrames() const { return decodedFrames - framesBeforeSwitch; }
  bool formatSeenInPhase() const { return formatsReceived > formatsBeforeSwitch; }
};

/// One step of the test. It is dropped as soon as it ends or fails, and its timers and files go with it.
class Phase : public std::enable_shared_from_this<Phase> {
 public:
  explicit Phase(Run& run) : run_(run) {}
  virtual ~Phase() = default;

  virtual void begin() = 0;

  // The services' notifications, once the run has counted them.
  virtual void didReceiveVideoFormat() {}
  virtual void didDecodeFrame() {}
  virtual void didUpdateStats(const ClientStats&) {}
  virtual void hostDidUpdateTransfer(const TransferProgress&) {}
  virtual void clientDidUpdateTransfer(const TransferProgress&) {}
  virtual void clientDidFail(const std::string& reason) { run_.fail("控制端连接失败：" + reason); }

 protected:
  /// Does nothing if the phase is over by then.
  void after(Duration delay, Work work) {
    mainQueue().postAfter(delay, weakly(this, std::move(work))).detach();
  }

  Run& run_;
};

}  // namespace qel::selfTest
