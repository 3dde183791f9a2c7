#pragma once

#include "QELRemote/Models/ClientViewModel.h"
#include "QELRemote/Models/SavedHostStore.h"

namespace qel {

/// The three fields of the connect form and what its buttons do with them. The code is never stored from
/// here.
class ConnectFormModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString host MEMBER host_ NOTIFY edited)
  Q_PROPERTY(QString port MEMBER port_ NOTIFY edited)
  Q_PROPERTY(QString password MEMBER password_ NOTIFY edited)

 public:
  /// Starts with the address and port last connected to.
  explicit ConnectFormModel(ClientViewModel& model = ClientViewModel::shared(),
                            SavedHostStore& savedHosts = SavedHostStore::shared());

  Q_INVOKABLE void connect();
  Q_INVOKABLE void testConnection() { model_.testConnection(host_, portNumber()); }
  /// Takes a link, or else the whole text as a code.
  Q_INVOKABLE void pasteConnectionInfo();

  Q_INVOKABLE void applySavedHost(const qel::SavedHost& saved);
  Q_INVOKABLE QString proposedName() const { return model_.hostName().isEmpty() ? host_ : model_.hostName(); }
  Q_INVOKABLE void saveHost(const QString& name);

 Q_SIGNALS:
  void edited();

 private:
  std::uint16_t portNumber() const;
  void paste(const QString& text);

  ClientViewModel& model_;
  SavedHostStore& savedHosts_;
  QString host_;
  QString port_;
  QString password_;
};

}  // namespace qel
