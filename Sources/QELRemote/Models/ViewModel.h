#pragma once

#include <QJSEngine>
#include <QObject>
#include <QUrl>

#include "Platform/Queue.h"
#include "Platform/Text.h"
#include "QELRemote/Models/LogList.h"
#include "QELRemote/Models/TransferList.h"

namespace qel {

/// For the `create` function of a QML singleton that outlives every engine.
template <class Object>
Object* keptByUs(Object& object) {
  QJSEngine::setObjectOwnership(&object, QJSEngine::CppOwnership);
  return &object;
}

struct ViewModelTimes {
  Duration toast = 3s;
  Duration endedTransfer = 4s;
};

/// What the view models of both roles have: a toast, a log and file transfers. Main thread only.
class ViewModel : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString toast READ toast NOTIFY toastChanged)
  Q_PROPERTY(qel::LogList* logs READ logs CONSTANT)
  Q_PROPERTY(qel::TransferList* transfers READ transfers CONSTANT)

 public:
  /// Empty while there is none.
  const QString& toast() const { return toast_; }
  LogList* logs() { return &logs_; }
  TransferList* transfers() { return &transfers_; }

  /// Replaces the toast that is shown, and has a screen reader say the new one.
  Q_INVOKABLE void showToast(const QString& text);
  /// Names and reasons from the peer are written out where they hold control characters.
  void appendLog(const QString& line) {
    logs_.append(QString::fromStdString(withControlCharactersShown(line.toStdString())));
  }
  void upsertTransfer(const TransferProgress& progress) { transfers_.upsert(progress); }

  Q_INVOKABLE virtual void sendFiles(const QList<QUrl>& urls) = 0;
  /// Opens the file picker and sends what the user chooses in it.
  Q_INVOKABLE void pickFiles(const QString& title);
  Q_INVOKABLE void openReceiveFolder() const;

 Q_SIGNALS:
  void toastChanged();

 protected:
  explicit ViewModel(const ViewModelTimes& times = {});

  /// Assigns a property, and notifies its observers only if that changes it.
  template <class Value, class Owner>
  void publish(Value& property, std::type_identity_t<Value> value, void (Owner::*changed)()) {
    if (property == value) return;
    property = std::move(value);
    Q_EMIT(static_cast<Owner*>(this)->*changed)();
  }

 private:
  const Duration toastTime_;
  QString toast_;
  QueueSource toastWorkItem_;
  LogList logs_;
  TransferList transfers_;
};

}  // namespace qel
