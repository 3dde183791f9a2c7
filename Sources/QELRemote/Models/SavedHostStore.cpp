/*
 * Keeps the saved hosts as a JSON array in the settings and each host's code in a keychain item
 * named after its id. The constructor loads and sorts the list; add and remove change it in
 * memory, then rewrite the whole array and announce the change. Codes stay out of the JSON and are
 * read from the keychain on request.
 */
#include "QELRemote/Models/SavedHostStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "Platform/Keychain.h"

namespace qel {
namespace {

constexpr auto defaultsKey = "qel.savedHosts";
// Subtracted from Unix seconds to get createdAt: 1,000,000,000 becomes 21,692,800.
constexpr double unixTimeOf2001 = 978'307'200;

// This text also names the keychain item, so another format would look for codes under other
// names.
QString canonicalText(const QUuid& id) {
  return id.toString(QUuid::WithoutBraces).toUpper();
}

KeychainItem codeItem(const QUuid& id) {
  return {"savedhost", canonicalText(id).toStdString()};
}

QJsonObject encode(const SavedHost& host) {
  return {{"id", canonicalText(host.id)},
          {"name", host.name},
          {"host", host.host},
          {"port", host.port},
          {"createdAt", host.createdAt}};
}

std::optional<SavedHost> decode(const QJsonObject& entry) {
  const QUuid id = QUuid::fromString(entry["id"].toString());
  // A port that is missing, not a number or not whole becomes -1 and fails the range check below,
  // as 70000 does; 0 passes.
  const int port = entry["port"].toInt(-1);
  if (id.isNull() || !std::in_range<std::uint16_t>(port)) return std::nullopt;
  if (!entry["name"].isString() || !entry["host"].isString() || !entry["createdAt"].isDouble()) {
    return std::nullopt;
  }
  return SavedHost{.id = id,
                   .name = entry["name"].toString(),
                   .host = entry["host"].toString(),
                   .port = static_cast<std::uint16_t>(port),
                   .createdAt = entry["createdAt"].toDouble()};
}

void sortByAge(QList<SavedHost>& hosts) {
  std::ranges::stable_sort(hosts, {}, &SavedHost::createdAt);
}

}  // namespace

SavedHostStore& SavedHostStore::shared() {
  static auto* const store = new SavedHostStore(Settings());
  return *store;
}

SavedHostStore::SavedHostStore(Settings settings) : settings_(std::move(settings)) {
  load();
}

bool SavedHostStore::add(const QString& name, const QString& host, std::uint16_t port, const QString& code) {
  const QString address = host.trimmed();
  if (address.isEmpty()) return true;

  // Letter case is ignored but the port counts: "NAS.local" and "nas.local" on one port are the
  // same entry, on two ports they are two.
  auto entry = std::ranges::find_if(hosts_, [&](const SavedHost& saved) {
    return saved.port == port && saved.host.compare(address, Qt::CaseInsensitive) == 0;
  });
  if (entry == hosts_.end()) {
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000 - unixTimeOf2001;
    entry =
        hosts_.insert(entry, {.id = QUuid::createUuid(), .host = address, .port = port, .createdAt = now});
  }
  // This also applies to an existing entry, so a blank name replaces its old name with the
  // address.
  entry->name = name.trimmed().isEmpty() ? address : name.trimmed();
  // Taken before the sort, after which the iterator may point at another host.
  const QUuid id = entry->id;
  sortByAge(hosts_);
  save();

  // The list is already saved here, so a false result does not mean that the host was not added.
  return code.trimmed().isEmpty() || codeItem(id).write(code.trimmed().toStdString());
}

void SavedHostStore::remove(const SavedHost& host) {
  // Copied because the argument may refer to an element of hosts_, which the removal shifts or
  // destroys.
  const QUuid id = host.id;
  hosts_.removeIf([&](const SavedHost& saved) { return saved.id == id; });
  save();
  codeItem(id).remove();
}

std::optional<QString> SavedHostStore::readCode(const QUuid& id) const {
  const KeychainItem::Lookup lookup = codeItem(id).read();
  // A failed lookup and a missing code look the same to the caller.
  if (lookup.status != KeychainItem::Status::found) return std::nullopt;
  return QString::fromStdString(lookup.secret);
}

QVariantList SavedHostStore::hostsForViews() const {
  QVariantList list;
  for (const SavedHost& host : hosts_) list << QVariant::fromValue(host);
  return list;
}

// An unreadable entry costs only itself: the next save writes whatever was loaded here.
void SavedHostStore::load() {
  const QByteArray json = QByteArray::fromStdString(settings_.text(defaultsKey).value_or(""));
  // Missing or malformed text gives an empty array, and so an empty list.
  const QJsonArray entries = QJsonDocument::fromJson(json).array();
  for (const QJsonValue entry : entries) {
    if (const auto host = decode(entry.toObject())) hosts_ << *host;
  }
  sortByAge(hosts_);
}

void SavedHostStore::save() {
  QJsonArray entries;
  for (const SavedHost& host : std::as_const(hosts_)) entries << encode(host);
  settings_.setText(defaultsKey, QJsonDocument(entries).toJson(QJsonDocument::Compact).toStdString());
  Q_EMIT hostsChanged();
}

}  // namespace qel
