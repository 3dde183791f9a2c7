#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "RemoteCore/Client/ClientServiceDelegate.h"

namespace qel::test {

/// Keeps what a client service reports; of the pictures, only the last.
struct ClientRecorder : ClientServiceDelegate {
  void didChangeState(const ClientState& state) override { states.push_back(state); }
  void didReceiveVideoFormat(const VideoFormat& format) override { formats.push_back(format); }
  void didDecodeFrame(const PixelBufferRef& newest, std::int64_t ptsMicros) override {
    picture = newest;
    pictureTimes.push_back(ptsMicros);
  }
  void didUpdateStats(const ClientStats& update) override { stats.push_back(update); }
  void didUpdateDisplays(const std::vector<DisplayInfo>& list, std::optional<std::uint32_t> active) override {
    displays = list;
    activeDisplayIDs.push_back(active);
  }
  void didLog(const std::string& line) override { log.push_back(line); }
  void didReceiveHostInfo(const std::string& name, bool audioEnabled, bool clipboardEnabled) override {
    hostInfos.emplace_back(name, audioEnabled, clipboardEnabled);
  }
  void didUpdateTransfer(const TransferProgress& progress) override { transfers.push_back(progress); }
  void didReceiveClipboard(const std::string& summary) override { clipboards.push_back(summary); }
  void didReceiveNotice(const std::string& notice) override { notices.push_back(notice); }

  bool is(const ClientState& state) const { return !states.empty() && states.back() == state; }
  bool hasBeen(const ClientState& state) const { return std::ranges::count(states, state) > 0; }
  /// How many lines begin with `start`.
  std::ptrdiff_t logged(const std::string& start) const {
    return std::ranges::count_if(log, [&](const std::string& line) { return line.starts_with(start); });
  }

  std::vector<ClientState> states;
  std::vector<VideoFormat> formats;
  PixelBufferRef picture;
  std::vector<std::int64_t> pictureTimes;
  std::vector<ClientStats> stats;
  std::vector<DisplayInfo> displays;
  std::vector<std::optional<std::uint32_t>> activeDisplayIDs;
  std::vector<std::string> log;
  std::vector<std::tuple<std::string, bool, bool>> hostInfos;
  std::vector<TransferProgress> transfers;
  std::vector<std::string> clipboards;
  std::vector<std::string> notices;
};

}  // namespace qel::test
