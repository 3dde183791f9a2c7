#pragma once

#include <cstdint>
#include <optional>

#include "RemoteCore/Wire/QualityPreset.h"

namespace qel {

struct HostSettings {
  QualityPreset quality;
  int fps;
  bool audioEnabled;
  bool clipboardEnabled;
  bool allowIncomingFiles;
  /// The service writes the display it shares into its own copy.
  std::optional<std::uint32_t> preferredDisplayID;
  CodecPreference codecPreference;

  bool operator==(const HostSettings&) const = default;
};

}  // namespace qel
