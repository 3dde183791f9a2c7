#pragma once

#include <functional>

#include "Platform/Clock.h"

namespace qel::test {

/// Runs the main loop until `condition` holds. The limit only bounds a failing test, so it is generous.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition, Duration limit = 30s);

/// Runs the main loop for a while, to show that something does not happen.
void runFor(Duration duration);

}  // namespace qel::test
