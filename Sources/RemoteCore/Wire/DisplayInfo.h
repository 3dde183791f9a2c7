#pragma once

#include <string>
#include <vector>

#include "Platform/Bytes.h"

namespace qel {

struct DisplayInfo {
  std::uint32_t id = 0;
  std::string name;
  std::int64_t pixelWidth = 0;
  std::int64_t pixelHeight = 0;
  double pointWidth = 0;
  double pointHeight = 0;
  bool isMain = false;

  std::string resolutionLabel() const;

  /// This computer's displays, in the system's order.
  static std::vector<DisplayInfo> queryAll();
  /// Null when the list has no such display.
  static const DisplayInfo* find(std::span<const DisplayInfo> displays, std::uint32_t id);

  static Bytes encodeList(std::span<const DisplayInfo> displays);
  /// A damaged entry ends the list; those before it are kept.
  static std::vector<DisplayInfo> decodeList(ByteSpan payload);

  bool operator==(const DisplayInfo&) const = default;
};

}  // namespace qel
