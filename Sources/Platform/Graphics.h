#pragma once

namespace qel {

/// Whether windows can be drawn by a graphics processor. Main thread only, once the application exists.
bool hasAcceleratedGraphics();

}  // namespace qel
