#include "RemoteCore/Wire/DisplayInfo.h"

#include <algorithm>

#include "Platform/Displays.h"
#include "RemoteCore/Wire/ByteIO.h"

namespace qel {
namespace {

constexpr std::size_t maxDisplays = 255;
constexpr std::size_t maxNameLength = 1024 * 1024;

}  // namespace

std::string DisplayInfo::resolutionLabel() const {
  return std::to_string(pixelWidth) + " × " + std::to_string(pixelHeight);
}

std::vector<DisplayInfo> DisplayInfo::queryAll() {
  std::vector<DisplayInfo> displays;
  for (const auto& monitor : listMonitors()) {
    displays.push_back({
        .id = monitor.id,
        .name = monitor.name.empty() ? "显示器 " + std::to_string(displays.size() + 1) : monitor.name,
        .pixelWidth = monitor.width,
        .pixelHeight = monitor.height,
        .pointWidth = static_cast<double>(monitor.width),
        .pointHeight = static_cast<double>(monitor.height),
        .isMain = monitor.isMain,
    });
  }
  return displays;
}

const DisplayInfo* DisplayInfo::find(std::span<const DisplayInfo> displays, std::uint32_t id) {
  const auto found = std::ranges::find(displays, id, &DisplayInfo::id);
  return found == displays.end() ? nullptr : &*found;
}

Bytes DisplayInfo::encodeList(std::span<const DisplayInfo> displays) {
  displays = displays.first(std::min(displays.size(), maxDisplays));
  ByteWriter writer(64 * displays.size());
  writer.u8(static_cast<std::uint8_t>(displays.size()));
  for (const auto& display : displays) {
    writer.u32(display.id).string(display.name);
    writer.u32(static_cast<std::uint32_t>(display.pixelWidth))
        .u32(static_cast<std::uint32_t>(display.pixelHeight));
    writer.f64(display.pointWidth).f64(display.pointHeight).boolean(display.isMain);
  }
  return writer.take();
}

std::vector<DisplayInfo> DisplayInfo::decodeList(ByteSpan payload) {
  ByteReader reader(payload);
  std::vector<DisplayInfo> displays;
  for (auto count = reader.u8().value_or(0); count > 0; --count) {
    const auto id = reader.u32();
    auto name = reader.string(maxNameLength);
    const auto pixelWidth = reader.u32(), pixelHeight = reader.u32();
    const auto pointWidth = reader.f64(), pointHeight = reader.f64();
    const auto isMain = reader.boolean();
    if (reader.error()) break;
    displays.push_back(
        {*id, std::move(*name), *pixelWidth, *pixelHeight, *pointWidth, *pointHeight, *isMain});
  }
  return displays;
}

}  // namespace qel
