#pragma once

#include <pulse/mainloop-api.h>

#include "Platform/Queue.h"

namespace qel {

/// An event loop for libpulse that runs on one of our queues, so that sound needs no thread or lock of its
/// own. The queue must outlive everything that is made with it.
pa_mainloop_api pulseMainloop(SerialQueue& queue);

}  // namespace qel
