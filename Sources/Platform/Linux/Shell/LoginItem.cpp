#include "Platform/LoginItem.h"

#include <fmt/format.h>

#include <QStandardPaths>
#include <fstream>
#include <system_error>

#include "Platform/Identifier.h"

namespace qel::loginItem {
namespace {

std::filesystem::path entryFile() {
  const std::filesystem::path configuration =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
  return configuration / "autostart" / fmt::format("{}.desktop", applicationIdentifier);
}

/// One argument of an Exec line. It is unescaped twice: as a value of the file, and as a command line.
std::string execArgument(const std::string& argument) {
  std::string text = "\"";
  for (const char character : argument) {
    switch (character) {
      case '\\': text += R"(\\\\)"; break;
      case '\n': text += R"(\n)"; break;
      case '%': text += "%%"; break;
      case '"':
      case '`':
      case '$': text += R"(\\)"; [[fallthrough]];
      default: text += character;
    }
  }
  return text + '"';
}

}  // namespace

bool isEnabled() {
  std::ifstream entry(entryFile());
  bool hasCommand = false;
  for (std::string line; std::getline(entry, line);) {
    if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") return false;
    hasCommand |= line.starts_with("Exec=");
  }
  return hasCommand;
}

void enable(const std::filesystem::path& executable) {
  std::error_code error;
  std::filesystem::create_directories(entryFile().parent_path(), error);
  if (error) throw std::system_error(error);

  std::ofstream entry(entryFile());
  entry << fmt::format("[Desktop Entry]\nType=Application\nName=QEL 远程\nIcon={}\nExec={}\n",
                       applicationIdentifier, execArgument(executable.string()));
  if (!entry.flush()) throw std::system_error(errno, std::generic_category());
}

void disable() {
  std::error_code error;
  std::filesystem::remove(entryFile(), error);
  if (error) throw std::system_error(error);
}

}  // namespace qel::loginItem
