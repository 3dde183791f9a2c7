#include "Platform/Settings.h"

#include <fcntl.h>
#include <sys/file.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

#include "Platform/Descriptor.h"
#include "Platform/Identifier.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

/// Nothing when the file exists but can't be opened. Needs no lock: writers replace the file whole.
std::optional<QJsonDocument> load(const fs::path& path) {
  QFile file(path);
  if (!file.exists()) return QJsonDocument(QJsonObject());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return QJsonDocument::fromJson(file.readAll());
}

QJsonValue lookUp(const fs::path& path, const std::string& key) {
  return load(path).value_or(QJsonDocument()).object().value(QString::fromStdString(key));
}

bool save(const fs::path& path, const QJsonObject& values) {
  QSaveFile file(QFile::decodeName(path.c_str()));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  file.write(QJsonDocument(values).toJson());
  return file.commit();
}

/// Excludes other threads and processes until the descriptor is closed, which a crash does too.
Descriptor lockForWriting(const fs::path& path) {
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  Descriptor lock(::open((path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  while (lock && ::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return {};
  }
  return lock;
}

/// An undefined value removes the key.
bool store(const fs::path& path, const std::string& key, const QJsonValue& value) {
  const Descriptor lock = lockForWriting(path);
  if (!lock) return false;

  const auto document = load(path);
  if (!document) return false;
  // One slip in a hand-edited file should not cost the user all the rest.
  if (!document->isObject() && ::rename(path.c_str(), (path.string() + ".damaged").c_str()) != 0)
    return false;

  auto values = document->object();
  const auto name = QString::fromStdString(key);
  if (values.value(name) == value) return true;
  values.insert(name, value);
  return save(path, values);
}

}  // namespace

Settings::Settings()
    : file_(
          fs::path(QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                       .toStdString()) /
          applicationIdentifier / "settings.json") {}

std::optional<bool> Settings::boolean(const std::string& key) const {
  const auto value = lookUp(file_, key);
  return value.isBool() ? std::optional(value.toBool()) : std::nullopt;
}

std::optional<std::int64_t> Settings::integer(const std::string& key) const {
  const auto value = lookUp(file_, key);
  // Anything but a whole number in range yields the fallback.
  if (value.toInteger(0) != value.toInteger(1)) return std::nullopt;
  return value.toInteger();
}

std::optional<std::string> Settings::text(const std::string& key) const {
  const auto value = lookUp(file_, key);
  return value.isString() ? std::optional(value.toString().toStdString()) : std::nullopt;
}

bool Settings::setBoolean(const std::string& key, bool value) const {
  return store(file_, key, value);
}

bool Settings::setInteger(const std::string& key, std::int64_t value) const {
  return store(file_, key, qint64{value});
}

bool Settings::setText(const std::string& key, const std::string& value) const {
  return store(file_, key, QString::fromStdString(value));
}

bool Settings::remove(const std::string& key) const {
  return store(file_, key, QJsonValue::Undefined);
}

}  // namespace qel
