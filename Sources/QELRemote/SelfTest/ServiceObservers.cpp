#include "QELRemote/SelfTest/ServiceObservers.h"

namespace qel::selfTest {
namespace {

struct StateText {
  using Text = std::string;
  Text operator()(hostState::Stopped) const { return "stopped"; }
  Text operator()(hostState::Starting) const { return "starting"; }
  Text operator()(hostState::Waiting) const { return "waiting"; }
  Text operator()(const hostState::Connected& state) const {
    return fmt::format("connected(client: {})", quotedLiteral(state.client));
  }
  Text operator()(clientState::Idle) const { return "idle"; }
  Text operator()(clientState::Connecting) const { return "connecting"; }
  Text operator()(clientState::Authenticating) const { return "authenticating"; }
  Text operator()(clientState::Connected) const { return "connected"; }
  Text operator()(const auto& failed) const {
    return fmt::format("failed({})", quotedLiteral(failed.reason));
  }
};

void count(const std::string& summary, Run::ClipboardCounts& counts) {
  ++(summary.starts_with("图片") ? counts.images : counts.texts);
}

/// Holds the phase meanwhile, since the notification may end it.
void notifyPhase(const Run& run, auto notification, const auto&... arguments) {
  if (const auto phase = run.phase) (*phase.*notification)(arguments...);
}

class HostObserver final : public HostServiceDelegate {
 public:
  explicit HostObserver(Run& run) : run_(run) {}

  void didChangeState(const HostState& state) override {
    report("host state: {}", std::visit(StateText(), state));
  }
  void didUpdateStats(const HostStats&) override {}
  void didUpdateDisplays(const std::vector<DisplayInfo>&) override {}
  void didLog(const std::string& line) override { fmt::print("[host] {}\n", line); }
  void didUpdateTransfer(const TransferProgress& progress) override {
    notifyPhase(run_, &Phase::hostDidUpdateTransfer, progress);
  }
  void didReceiveClipboard(const std::string& summary) override { count(summary, run_.hostClipboard); }

 private:
  Run& run_;
};

class ClientObserver final : public ClientServiceDelegate {
 public:
  explicit ClientObserver(Run& run) : run_(run) {}

  void didChangeState(const ClientState& state) override {
    report("client state: {}", std::visit(StateText(), state));
    if (const auto* failed = std::get_if<clientState::Failed>(&state)) {
      notifyPhase(run_, &Phase::clientDidFail, failed->reason);
    }
  }

  void didReceiveVideoFormat(const VideoFormat& format) override {
    report("video format #{}: {}x{} {}", ++run_.formatsReceived, format.width, format.height,
           format.codecLabel());
    notifyPhase(run_, &Phase::didReceiveVideoFormat);
  }

  void didDecodeFrame(const PixelBufferRef&, std::int64_t) override {
    ++run_.decodedFrames;
    notifyPhase(run_, &Phase::didDecodeFrame);
  }

  void didUpdateStats(const ClientStats& stats) override {
    run_.latestStats = stats;
    notifyPhase(run_, &Phase::didUpdateStats, stats);
    report(
        "stats: {:.0f} fps  {:.1f} Mbps  rtt {:.1f} ms  drop {}  audio {:.0f} pkt/s / {:.0f} frames/s  {}x{} "
        "{}",
        stats.decodeFPS, stats.receivedMbps, stats.rttMs, stats.droppedFrames, stats.audioPacketsPerSecond,
        stats.audioPlayedFramesPerSecond, stats.width, stats.height, stats.codec);
  }

  void didUpdateDisplays(const std::vector<DisplayInfo>& displays, std::optional<std::uint32_t>) override {
    std::vector<std::string> names;
    for (const auto& display : displays) names.push_back(display.name);
    report("displays: {}", fmt::join(names, ", "));
  }

  void didUpdateTransfer(const TransferProgress& progress) override {
    if (progress.direction == TransferProgress::Direction::sending) {
      report("upload: {:.0f}% ({:.1f} MB/s)", progress.fraction * 100, progress.bytesPerSecond / 1'000'000);
    }
    notifyPhase(run_, &Phase::clientDidUpdateTransfer, progress);
  }

  void didLog(const std::string& line) override { fmt::print("[client] {}\n", line); }
  void didReceiveHostInfo(const std::string&, bool, bool) override {}
  void didReceiveClipboard(const std::string& summary) override { count(summary, run_.clientClipboard); }
  void didReceiveNotice(const std::string& notice) override { fmt::print("[host notice] {}\n", notice); }

 private:
  Run& run_;
};

}  // namespace

std::shared_ptr<HostServiceDelegate> hostObserver(Run& run) {
  return std::make_shared<HostObserver>(run);
}

std::shared_ptr<ClientServiceDelegate> clientObserver(Run& run) {
  return std::make_shared<ClientObserver>(run);
}

}  // namespace qel::selfTest
