#include <algorithm>
#include <thread>

#include "Measurements.h"

namespace qel::bench {

double percentile(std::vector<Duration> times, double fraction) {
  if (times.empty()) return -1;
  const auto chosen = times.begin() + static_cast<std::ptrdiff_t>(fraction * (times.size() - 1));
  std::ranges::nth_element(times, chosen);
  return 1000 * toSeconds(*chosen);
}

void atRate(int fps, int seconds, const std::function<void(int frame)>& work) {
  const Instant start = Clock::now();
  for (int frame = 1; frame <= fps * seconds; ++frame) {
    std::this_thread::sleep_until(start + Duration(1s) * frame / fps);
    work(frame);
  }
  std::this_thread::sleep_until(start + seconds * 1s);
}

}  // namespace qel::bench
