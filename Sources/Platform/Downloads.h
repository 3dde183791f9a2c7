#pragma once

#include <filesystem>

namespace qel {

/// The user's folder for downloads. It may not exist yet.
std::filesystem::path downloadsFolder();

/// Marks an open file as having come from another machine, where the file system can record that.
void quarantine(int fd);

}  // namespace qel
