#pragma once

#include <optional>

#include "Platform/InputEvent.h"

namespace qel {

/// The X key code at the same place on the keyboard, and back. Empty for a key that the other side lacks.
std::optional<unsigned> toXKey(KeyCode key);
std::optional<KeyCode> fromXKey(unsigned xKey);

/// The keypad's digits and its point, which move the cursor instead while Num Lock is off. Our flags have no
/// Num Lock, so these keys carry Function then; without it they always type.
bool dependsOnNumLock(KeyCode key);

}  // namespace qel
