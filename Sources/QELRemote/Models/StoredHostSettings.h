#pragma once

#include <array>

#include "RemoteCore/Host/HostSettings.h"

namespace qel {

inline constexpr std::array frameRates{30, 60, 120};

/// The stored settings. Where one is missing, of the wrong type or out of range, its default stands.
HostSettings loadHostSettings();

/// Stores all but the preferred display, which is stored only when the user picks one.
void storeHostSettings(const HostSettings& settings);
void storePreferredDisplay(std::uint32_t displayID);

}  // namespace qel
