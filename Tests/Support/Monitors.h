#pragma once

#include <string>

namespace qel::test {

/// Gives a monitor another place or size in one step, so that nobody sees it unplugged in between. One that
/// is missing is plugged in.
void placeMonitor(const std::string& name, int x, int y, int width, int height);

}  // namespace qel::test
