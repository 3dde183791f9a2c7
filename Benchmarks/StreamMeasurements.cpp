#include <fmt/format.h>

#include <cmath>
#include <map>
#include <thread>

#include "Desktop.h"
#include "Measurements.h"

namespace qel::bench {
namespace {

constexpr int warmUpSeconds = 2;

using FrameTimes = std::map<int, Instant>;

double luma(std::uint32_t color) {
  return 0.299 * (color >> 16 & 0xff) + 0.587 * (color >> 8 & 0xff) + 0.114 * (color & 0xff);
}

/// -1 for pictures that can't be compared.
double lumaPSNR(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.size() != b.size()) return -1;
  double squares = 1;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) squares += std::pow(luma(a.colorAt(x, y)) - luma(b.colorAt(x, y)), 2);
  }
  return 10 * std::log10(255.0 * 255 * a.width() * a.height() / squares);
}

void printTimes(const FrameTimes& painted, const FrameTimes& shown, int seconds) {
  std::vector<Duration> latencies;
  Duration freeze{};
  Instant previous = painted.begin()->second;
  for (const auto& [frame, time] : shown) {
    if (!painted.contains(frame)) continue;
    latencies.push_back(time - painted.at(frame));
    freeze = std::max(freeze, time - previous);
    previous = time;
  }
  const auto& [lastFrame, end] = *painted.rbegin();
  freeze = std::max(freeze, end - previous);
  // A backlog shows as a latency that is greater at the end than over the whole run.
  const std::vector lastTenth(latencies.end() - latencies.size() / 10, latencies.end());
  fmt::print(
      "fps={:.1f} median_ms={:.1f} p95_ms={:.1f} late_median_ms={:.1f} freeze_ms={:.0f} last_shown={:d} ",
      static_cast<double>(latencies.size()) / seconds, percentile(latencies, 0.5),
      percentile(latencies, 0.95), percentile(lastTenth, 0.5), 1000 * toSeconds(freeze),
      shown.contains(lastFrame));
}

}  // namespace

void measureStream(const std::string& sharedDisplay, const std::string& viewingDisplay, int seconds,
                   int fps) {
  Painter painter(sharedDisplay);
  Reader original(sharedDisplay), viewer(viewingDisplay);
  FrameTimes painted, shown;
  {
    const std::jthread watcher([&](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        viewer.waitForDrawing();
        if (const auto frame = viewer.frameNumber()) shown.try_emplace(*frame, Clock::now());
      }
    });
    atRate(fps, warmUpSeconds + seconds, [&](int frame) {
      painter.paint(frame);
      if (frame > warmUpSeconds * fps) painted[frame] = Clock::now();
    });
    std::this_thread::sleep_for(950ms);  // the watcher takes up to the rest of the second to stop
  }
  printTimes(painted, shown, seconds);
  const PixelBuffer& seen = viewer.pixels();
  fmt::print("still_psnr_db={:.1f}\n", lumaPSNR(original.pixels(), seen));
}

void measureFirstPicture(const std::string& sharedDisplay, const std::string& viewingDisplay) {
  const Painter painter(sharedDisplay);
  Reader viewer(viewingDisplay);
  fmt::print("ready\n");
  for (const Instant deadline = Clock::now() + 30s; !viewer.showsPaper(); viewer.waitForDrawing()) {
    if (Clock::now() > deadline) throw std::runtime_error("no picture came");
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  fmt::print("shown_at={:.6f}\n", std::chrono::duration<double>(now).count());
}

void showPage(const std::string& display, int seconds, int fps) {
  Painter painter(display);
  atRate(fps, seconds, [&](int frame) { painter.paint(frame); });
}

}  // namespace qel::bench
