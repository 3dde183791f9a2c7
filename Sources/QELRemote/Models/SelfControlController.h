#pragma once

#include <QPointer>
#include <QWindow>

#include "Platform/Displays.h"
#include "Platform/EventTap.h"
#include "Platform/MouseGrab.h"
#include "QELRemote/Models/ClientViewModel.h"
#include "QELRemote/Models/InputSender.h"

namespace qel {

/// Drives the host on this same machine with the real mouse: its events are taken from the desktop, sent over
/// the connection and posted again by the host. The keyboard is left alone. Main thread only.
class SelfControlController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
  /// Where the status panel belongs on the screen.
  Q_PROPERTY(QRect panelFrame READ panelFrame NOTIFY isActiveChanged)

 public:
  static SelfControlController& shared();
  static SelfControlController* create(QQmlEngine*, QJSEngine*) { return keptByUs(shared()); }
  explicit SelfControlController(ClientViewModel& model);

  bool isActive() const { return mouse_ != nullptr; }
  QRect panelFrame() const;

  /// False after a refusal, which a toast explains.
  Q_INVOKABLE bool start();
  Q_INVOKABLE void stop();

 Q_SIGNALS:
  void isActiveChanged();

 private:
  bool refuse(const QString& reason, void (*openSettings)() = nullptr);
  bool sharesMainDisplay() const;
  bool installTap();
  void stopSoon(const QString& toast = {});
  void handleKey(const InputEvent& event);
  void handleMouse(const InputEvent& event);
  void handleDisabled();
  Point positionOnDisplay(Point location);

  ClientViewModel& model_;
  InputSender sender_;
  QPointer<QWindow> mainWindow_;
  std::unique_ptr<MouseGrab> mouse_;
  std::unique_ptr<EventTap> keyboard_;
  Monitor bounds_;
  int tapFailures_ = 0;
  QueueSource pendingStop_;
};

}  // namespace qel
