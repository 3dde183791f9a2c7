#pragma once

#include <QList>
#include <QQmlEngine>
#include <QUuid>
#include <optional>

#include "Platform/Settings.h"
#include "QELRemote/Models/ViewModel.h"

namespace qel {

struct SavedHost {
  Q_GADGET
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString address READ address)

 public:
  QString address() const { return host + ':' + QString::number(port); }
  bool operator==(const SavedHost&) const = default;

  QUuid id;
  QString name;
  QString host;
  std::uint16_t port = 0;
  /// Seconds since the start of 2001, UTC.
  double createdAt = 0;
};

/// The hosts that the user saved: the list in the settings, each code in the keyring. Main thread only.
class SavedHostStore : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QVariantList hosts READ hostsForViews NOTIFY hostsChanged)

 public:
  static SavedHostStore& shared();
  static SavedHostStore* create(QQmlEngine*, QJSEngine*) { return keptByUs(shared()); }
  explicit SavedHostStore(Settings settings);

  /// Oldest first.
  const QList<SavedHost>& hosts() const { return hosts_; }

  /// Renames the entry with this address and port if there is one. An empty code leaves the stored one alone,
  /// and an empty address does nothing at all. False when the keyring did not take the code.
  bool add(const QString& name, const QString& host, std::uint16_t port, const QString& code);
  Q_INVOKABLE void remove(const qel::SavedHost& host);
  std::optional<QString> readCode(const QUuid& id) const;

 Q_SIGNALS:
  void hostsChanged();

 private:
  QVariantList hostsForViews() const;
  void load();
  void save();

  const Settings settings_;
  QList<SavedHost> hosts_;
};

}  // namespace qel
