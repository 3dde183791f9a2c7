#pragma once

#include <string>

namespace qel {

/// Empty when the system gives none.
std::string computerName();

/// Ends the process at once. Queues are never joined, so static objects must not be destroyed under them.
[[noreturn]] void endProcess(int status);

}  // namespace qel
