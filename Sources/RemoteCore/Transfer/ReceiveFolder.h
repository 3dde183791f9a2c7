#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qel {

/// The folder for received files. Every call creates it if need be and makes it private to the user.
std::filesystem::path defaultTransferDirectory();

/// Makes one harmless path component of a file name that the peer chose.
std::string safeFileName(std::string_view name);

}  // namespace qel
