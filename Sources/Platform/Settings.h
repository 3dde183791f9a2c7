#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qel {

/// The user's stored settings. Never put a secret here.
///
/// An object is only the name of a file, so make one wherever it is needed:
/// `Settings().boolean("qel.audio")`. Any number of threads and processes may use the same file; a write
/// changes its own key and no other.
class Settings {
 public:
  /// The application's own file in the user's configuration folder.
  Settings();
  explicit Settings(std::filesystem::path file) : file_(std::move(file)) {}

  // Each gives nothing when the key is absent or holds a value of another type.
  std::optional<bool> boolean(const std::string& key) const;
  std::optional<std::int64_t> integer(const std::string& key) const;
  std::optional<std::string> text(const std::string& key) const;

  // Each is true once the change is on disk.
  bool setBoolean(const std::string& key, bool value) const;
  bool setInteger(const std::string& key, std::int64_t value) const;
  bool setText(const std::string& key, const std::string& value) const;
  bool remove(const std::string& key) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

}  // namespace qel
