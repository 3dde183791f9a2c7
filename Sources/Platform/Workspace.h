#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

/// What the desktop does for us with files and with windows that aren't ours. Main thread only.
namespace qel::workspace {

/// Shows the folder in the file manager. Returns at once and reports no failure.
void openFolder(const std::filesystem::path& folder);

/// Opens a modal picker for several files and returns at once. `chosen` is not called if the user cancels.
void pickFiles(const std::string& title, const std::string& buttonTitle,
               std::function<void(const std::vector<std::filesystem::path>&)> chosen);

/// Minimises the windows of all other programs.
void hideOtherApplications();

}  // namespace qel::workspace
