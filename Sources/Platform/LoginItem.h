#pragma once

#include <filesystem>

/// Whether the desktop starts this program when the user logs in.
namespace qel::loginItem {

/// False also when the user has switched the item off in the desktop's own settings.
bool isEnabled();

// Both throw std::system_error.
void enable(const std::filesystem::path& executable);
void disable();

}  // namespace qel::loginItem
