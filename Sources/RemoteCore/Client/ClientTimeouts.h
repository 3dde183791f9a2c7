#pragma once

#include "Platform/Clock.h"

namespace qel {

struct ClientTimeouts {
  /// For opening either TCP connection.
  Duration connect = 5s;
  /// From the start of an attempt until the host must have accepted it.
  Duration handshake = 10s;
  /// Between two pings, and between two reports of statistics.
  Duration tick = 1s;
  /// A silence on the control connection that shows the network to have been away.
  Duration outage = 2s;
  /// The silence on the control connection after which the host counts as lost.
  Duration heartbeat = 10s;
  /// What a second of the back-off between attempts lasts.
  Duration backOffUnit = 1s;
  /// How long the host may take to confirm a file connection, and the pause before another is opened.
  Duration fileConfirmation = 6s;
  Duration fileRetry = 500ms;
};

}  // namespace qel
