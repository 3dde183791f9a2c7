#pragma once

#include <string>

namespace qel {

/// Empty when the system gives none.
std::string computerName();

/// Makes large blocks of memory go back to the system when they are freed. Otherwise the pictures of ended
/// sessions linger in the heaps of threads that no longer exist. Call it before any thread starts.
void returnLargeBlocksWhenFreed();

/// Ends the process at once. Queues are never joined, so static objects must not be destroyed under them.
[[noreturn]] void endProcess(int status);

}  // namespace qel
