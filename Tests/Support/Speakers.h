#pragma once

#include <algorithm>

#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {

/// Waits for a quarter of a second of noise, or of silence, on a private desktop's default output. Commands
/// in `prefix` may enter another desktop first.
[[nodiscard]] inline bool speakersTurn(bool loud, const std::string& prefix = "") {
  constexpr std::size_t stretch = 2000;
  const Process recorder(prefix +
                         "exec parec -d null.monitor --format=u8 --rate=8000 --channels=1 --latency-msec=50");
  return waitUntil([&] {
    const auto samples = recorder.output();
    if (samples.size() < stretch) return false;
    const std::size_t silent = std::count(samples.end() - stretch, samples.end(), '\x80');
    return loud ? silent < stretch / 2 : silent == stretch;
  });
}

}  // namespace qel::test
