#pragma once

#include <filesystem>

/// This program as the desktop sees it.
namespace qel::program {

/// The executable that was started, even if an upgrade has since replaced it.
const std::filesystem::path& path();

/// Where installing puts the executable, unless another prefix is asked for.
std::filesystem::path installFolder();
/// Whether the executable runs from an installation, and so will still be there at the next login.
bool isInstalled();

/// Starts the executable anew, without arguments. Throws std::system_error if that fails.
void launchSuccessor();
/// If this process was started by `launchSuccessor`, waits until the one that started it has ended and freed
/// its ports, and returns true. Call it before any thread is started.
bool awaitPredecessor();

}  // namespace qel::program
