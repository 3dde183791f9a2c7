#include "RemoteCore/Transfer/ReceiveFolder.h"

#include <algorithm>

#include "Platform/Downloads.h"
#include "Platform/Text.h"

namespace qel {
namespace {

/// Leaves room for " (999)" within the 255 bytes that file systems allow.
constexpr std::size_t maxNameBytes = 240;

std::string_view lastComponent(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos || path == "/" ? path : path.substr(slash + 1);
}

}  // namespace

std::filesystem::path defaultTransferDirectory() {
  const auto folder = downloadsFolder() / "QEL远程接收";
  // A folder that can't be made is reported with each file that should go into it.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
  return folder;
}

std::string safeFileName(std::string_view name) {
  // Direction overrides, which can disguise an extension, are among the format characters.
  auto visible = withoutControlCharacters(lastComponent(name));
  std::ranges::replace_if(
      visible, [](char byte) { return byte == '/' || byte == ':'; }, '_');
  const auto safe = charactersWithinBytes(visible, maxNameBytes);
  return std::string(safe.empty() || safe == "." || safe == ".." ? "未命名文件" : safe);
}

}  // namespace qel
