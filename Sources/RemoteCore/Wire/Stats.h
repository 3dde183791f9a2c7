#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Made once a second. Rates are those of that second; dropped frames are a running total.
namespace qel {

struct HostStats {
  double captureFPS = 0;
  double sentMbps = 0;
  std::int64_t droppedFrames = 0;
  std::optional<std::string> clientName;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string codec;
  std::string displayName;

  bool operator==(const HostStats&) const = default;
};

struct ClientStats {
  double decodeFPS = 0;
  double receivedMbps = 0;
  double rttMs = 0;
  std::int64_t droppedFrames = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string codec;
  double audioPacketsPerSecond = 0;
  double audioPlayedFramesPerSecond = 0;

  bool operator==(const ClientStats&) const = default;
};

constexpr double megabits(std::uint64_t bytes) {
  return static_cast<double>(bytes) * 8 / 1'000'000;
}

}  // namespace qel
