#include "RemoteCore/Client/Heartbeat.h"

namespace qel {

void Heartbeat::notePong(std::uint64_t echoedMicros, Instant now) {
  constexpr double implausibleMs = 10'000;
  const auto nowMicros = static_cast<std::uint64_t>(uptimeMicros(now));
  if (echoedMicros > nowMicros) return;
  const double sample = static_cast<double>(nowMicros - echoedMicros) / 1000;
  if (sample >= implausibleMs) return;
  rttMs_ = rttMs_ == 0 ? sample : 0.3 * sample + 0.7 * rttMs_;
}

}  // namespace qel
