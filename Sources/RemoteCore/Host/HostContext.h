#pragma once

#include "RemoteCore/Host/HostServiceDelegate.h"
#include "RemoteCore/Host/HostTimeouts.h"
#include "RemoteCore/Host/VideoTally.h"
#include "RemoteCore/ServiceReporter.h"

namespace qel {

/// What the parts of one host service share. Copies refer to the same queues, reporter and counters.
struct HostContext {
  using Reporter = ServiceReporter<HostServiceDelegate>;

  HostTimeouts timeouts;

  /// Owns the sessions and the settings. It may wait for the video and audio queues, never the reverse.
  SerialQueue controlQueue{"qel.host.control"};
  SerialQueue videoQueue{"qel.host.video"};
  SerialQueue audioQueue{"qel.host.audio"};
  /// Waits for what ended sessions leave running, so that the control queue need not.
  SerialQueue windDownQueue{"qel.host.winddown"};

  std::shared_ptr<Reporter> reporter = std::make_shared<Reporter>("[HOST] ");
  std::shared_ptr<VideoTally> tally = std::make_shared<VideoTally>();

  void log(const std::string& line) const { reporter->log(line); }
  /// A callback for any thread that logs its text behind `prefix`.
  auto logger(const std::string& prefix = {}) const {
    return [reporter = reporter, prefix](const std::string& text) { reporter->log(prefix + text); };
  }
};

}  // namespace qel
