#pragma once

#include <algorithm>

#include "RemoteCore/Host/HostServiceDelegate.h"

namespace qel::test {

/// Keeps what a host service reports.
struct HostRecorder : HostServiceDelegate {
  void didChangeState(const HostState& state) override { states.push_back(state); }
  void didUpdateStats(const HostStats& update) override { stats.push_back(update); }
  void didUpdateDisplays(const std::vector<DisplayInfo>& list) override { displays = list; }
  void didLog(const std::string& line) override { log.push_back(line); }
  void didUpdateTransfer(const TransferProgress& progress) override { transfers.push_back(progress); }
  void didReceiveClipboard(const std::string& summary) override { clipboards.push_back(summary); }

  bool is(const HostState& state) const { return !states.empty() && states.back() == state; }
  /// How many lines begin with `start`.
  std::ptrdiff_t logged(const std::string& start) const {
    return std::ranges::count_if(log, [&](const std::string& line) { return line.starts_with(start); });
  }

  std::vector<HostState> states;
  std::vector<HostStats> stats;
  std::vector<DisplayInfo> displays;
  std::vector<std::string> log;
  std::vector<TransferProgress> transfers;
  std::vector<std::string> clipboards;
};

}  // namespace qel::test
