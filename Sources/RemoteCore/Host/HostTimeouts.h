#pragma once

#include "Platform/Clock.h"
#include "RemoteCore/Transfer/ClipboardSync.h"

namespace qel {

struct HostTimeouts {
  /// From its arrival until a control or file connection must have proven itself.
  Duration authentication = 10s;
  /// The silence on the control connection after which a controller is released.
  Duration heartbeat = 12s;
  /// How long wrong codes count against an address.
  Duration throttleWindow = 60s;
  /// The pause before capture is tried again after a failure.
  Duration captureRecovery = 1s;
  /// How often the clipboard is looked at.
  Duration clipboardPoll = ClipboardSync::defaultPollInterval;
};

}  // namespace qel
