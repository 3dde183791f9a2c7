#pragma once

namespace qel {

/// Gives the desktop back the keyboard and the mouse that our windows have grabbed, without the toolkit's
/// knowing. Usable from any thread while the application object exists, also when the main thread is stuck.
void breakToolkitGrabs();

}  // namespace qel
