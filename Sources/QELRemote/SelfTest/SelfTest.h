#pragma once

namespace qel {

/// Runs a host and a controller against each other in this process, reports on standard output, and returns
/// the exit status: 0 for a pass, 1 for a failure.
///
/// Call it on the main thread in place of the event loop, once the application object and the main queue
/// exist.
int runSelfTest();

}  // namespace qel
