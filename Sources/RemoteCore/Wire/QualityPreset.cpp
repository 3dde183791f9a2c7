/*
 * Maps quality and codec choices to their labels, and a quality preset to a capture size and a bit
 * rate. Numbers from outside pass through `caseAt`, which turns an unknown one into nothing; the
 * other functions index their tables with the enumeration value and don't check it.
 */
#include "RemoteCore/Wire/QualityPreset.h"

#include <algorithm>

namespace qel {
namespace {

struct Preset {
  const char* title;
  const char* detail;
  std::int64_t maxDimension;
  std::int64_t megabitsAt60;
};

// Rows stand in the order of `QualityPreset`, since `row` uses the value as the index.
constexpr Preset presets[] = {
    {"流畅", "1280 上限 · 适合弱网", 1280, 8},
    {"均衡", "1080p · 日常办公", 1920, 16},
    {"高清", "1440p · 高清", 2560, 30},
    {"极致", "4K · 极致清晰", 3840, 60},
};

const Preset& row(QualityPreset preset) {
  return presets[static_cast<std::size_t>(preset)];
}

template <class Enum, std::size_t count>
std::optional<Enum> caseAt(const std::array<Enum, count>& cases, std::int64_t rawValue) {
  if (rawValue < 0 || rawValue >= std::ssize(cases)) return std::nullopt;
  return cases[static_cast<std::size_t>(rawValue)];
}

}  // namespace

std::optional<QualityPreset> qualityPresetFrom(std::int64_t rawValue) {
  return caseAt(allQualityPresets, rawValue);
}

std::optional<CodecPreference> codecPreferenceFrom(std::int64_t rawValue) {
  return caseAt(allCodecPreferences, rawValue);
}

std::string title(QualityPreset preset) {
  return row(preset).title;
}

std::string title(CodecPreference preference) {
  constexpr const char* titles[] = {"自动", "HEVC", "H.264"};
  return titles[static_cast<std::size_t>(preference)];
}

std::string detail(QualityPreset preset) {
  return row(preset).detail;
}

std::int64_t maxDimension(QualityPreset preset) {
  return row(preset).maxDimension;
}

CaptureSize captureSize(QualityPreset preset, std::int64_t pixelWidth, std::int64_t pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {1280, 720};
  const double longSide = static_cast<double>(std::max(pixelWidth, pixelHeight));
  const double scale = std::min(static_cast<double>(maxDimension(preset)) / longSide, 1.0);
  const auto scaled = [scale](std::int64_t side) {
    // Truncates, then rounds down to an even number, at least 2: 1366x768 under a cap of 1280
    // gives a height of 719.6, which becomes 719 and then 718.
    return std::max<std::int64_t>(static_cast<std::int64_t>(scale * static_cast<double>(side)) / 2 * 2, 2);
  };
  return {scaled(pixelWidth), scaled(pixelHeight)};
}

std::int64_t bitrate(QualityPreset preset, std::int64_t fps) {
  // Integer arithmetic, cut to whole megabits before the last factor: 8 at 50 fps is 400 / 60 = 6,
  // so 6,000,000. Multiplying first keeps the fraction of 60 from becoming 0.
  return row(preset).megabitsAt60 * std::clamp<std::int64_t>(fps, 30, 120) / 60 * 1'000'000;
}

}  // namespace qel
