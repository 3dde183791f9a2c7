#pragma once

namespace qel {

/// Makes Qt's event loop run the main queue. Call once, on the main thread, after the application object is
/// made.
void attachMainQueueToQt();

}  // namespace qel
