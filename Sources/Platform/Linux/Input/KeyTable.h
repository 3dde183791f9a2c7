#pragma once

#include <optional>

#include "Platform/InputEvent.h"

namespace qel {

/// The X key code at the same place on the keyboard, and back. Empty for a key that the other side lacks.
std::optional<unsigned> toXKey(KeyCode key);
std::optional<KeyCode> fromXKey(unsigned xKey);

}  // namespace qel
