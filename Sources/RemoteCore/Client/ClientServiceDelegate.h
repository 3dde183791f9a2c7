#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/PixelBuffer.h"
#include "RemoteCore/Client/ClientState.h"
#include "RemoteCore/Wire/DisplayInfo.h"
#include "RemoteCore/Wire/Stats.h"
#include "RemoteCore/Wire/TransferProgress.h"
#include "RemoteCore/Wire/VideoFormat.h"

namespace qel {

/// Called on the main thread, in the order in which things happened.
class ClientServiceDelegate {
 public:
  virtual ~ClientServiceDelegate() = default;

  /// Two calls in a row may carry the same state.
  virtual void didChangeState(const ClientState& state) = 0;
  virtual void didReceiveVideoFormat(const VideoFormat& format) = 0;
  /// The newest picture: those decoded while the main thread was busy are skipped.
  virtual void didDecodeFrame(const PixelBufferRef& picture, std::int64_t ptsMicros) = 0;
  virtual void didUpdateStats(const ClientStats& stats) = 0;
  virtual void didUpdateDisplays(const std::vector<DisplayInfo>& displays,
                                 std::optional<std::uint32_t> activeDisplayID) = 0;
  virtual void didLog(const std::string& line) = 0;
  virtual void didReceiveHostInfo(const std::string& hostName, bool audioEnabled, bool clipboardEnabled) = 0;
  virtual void didUpdateTransfer(const TransferProgress& progress) = 0;
  virtual void didReceiveClipboard(const std::string& summary) = 0;
  virtual void didReceiveNotice(const std::string& notice) = 0;
};

}  // namespace qel
