#pragma once

#include <string>
#include <vector>

#include "RemoteCore/Host/HostState.h"
#include "RemoteCore/Wire/DisplayInfo.h"
#include "RemoteCore/Wire/Stats.h"
#include "RemoteCore/Wire/TransferProgress.h"

namespace qel {

/// Called on the main thread, in the order in which things happened.
class HostServiceDelegate {
 public:
  virtual ~HostServiceDelegate() = default;

  /// Two calls in a row may carry the same state.
  virtual void didChangeState(const HostState& state) = 0;
  virtual void didUpdateStats(const HostStats& stats) = 0;
  virtual void didUpdateDisplays(const std::vector<DisplayInfo>& displays) = 0;
  virtual void didLog(const std::string& line) = 0;
  virtual void didUpdateTransfer(const TransferProgress& progress) = 0;
  virtual void didReceiveClipboard(const std::string& summary) = 0;
};

}  // namespace qel
