#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The numbers of both enumerations are stored in the user's settings.
namespace qel {

enum class QualityPreset { smooth, balanced, high, ultra };
enum class CodecPreference { automatic, hevc, h264 };

inline constexpr std::array allQualityPresets = {QualityPreset::smooth, QualityPreset::balanced,
                                                 QualityPreset::high, QualityPreset::ultra};
inline constexpr std::array allCodecPreferences = {CodecPreference::automatic, CodecPreference::hevc,
                                                   CodecPreference::h264};

std::optional<QualityPreset> qualityPresetFrom(std::int64_t rawValue);
std::optional<CodecPreference> codecPreferenceFrom(std::int64_t rawValue);

std::string title(QualityPreset preset);
std::string title(CodecPreference preference);
std::string detail(QualityPreset preset);

struct CaptureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;

  bool operator==(const CaptureSize&) const = default;
};

std::int64_t maxDimension(QualityPreset preset);
/// The display's size scaled down to the preset's cap, never up, with even sides.
CaptureSize captureSize(QualityPreset preset, std::int64_t pixelWidth, std::int64_t pixelHeight);
/// In bits per second.
std::int64_t bitrate(QualityPreset preset, std::int64_t fps);

}  // namespace qel
