#pragma once

#include "Platform/Queue.h"

namespace qel {

/// From now on SIGTERM, SIGINT and SIGHUP run `quit` on the main queue instead of ending the process. Call it
/// once.
void onTerminationRequest(Work quit);

}  // namespace qel
