#include "Platform/Downloads.h"

#include <sys/xattr.h>

#include <QDir>
#include <QStandardPaths>
#include <string_view>

namespace qel {

std::filesystem::path downloadsFolder() {
  // Where the desktop names no folder, this is "Downloads" in the home folder.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filesystemPath();
}

void quarantine(int fd) {
  // An ordinary user may set attributes in the "user." namespace only.
  constexpr std::string_view value = "0081;00000000;QEL Zevi;";
  ::fsetxattr(fd, "user.com.apple.quarantine", value.data(), value.size(), 0);
}

}  // namespace qel
