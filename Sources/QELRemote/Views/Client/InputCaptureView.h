#pragma once

#include <QQuickItem>

#include "Platform/ClickCounter.h"
#include "Platform/EchoFilter.h"
#include "QELRemote/Models/ClientViewModel.h"
#include "QELRemote/Models/InputSender.h"
#include "QELRemote/Views/Client/KeyMonitor.h"
#include "QELRemote/Views/Client/WindowGrabs.h"

namespace qel {

/// Lies over the remote picture and turns the local mouse and keyboard into input for the host. Whatever it
/// has pressed there it releases when the focus, the mode or the connection changes, and when it goes.
class InputCaptureView : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qel::ClientViewModel* model READ model WRITE setModel)
  Q_PROPERTY(QPointF cursorPoint READ cursorPoint NOTIFY cursorChanged)
  /// While true, the real cursor is hidden.
  Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY cursorChanged)

 public:
  struct Configuration {
    QSizeF videoPixelSize{0, 0};
    /// Of the host's shared display; 0 when unknown.
    double displayPixelWidth = 0;
    bool relativeMode = false;
    bool connected = true;
    /// The host may be this very process, whose posted input would come back here for ever.
    bool hostIsLocal = false;
    /// How long the keyboard stays grabbed after the user's last input. Screen lockers wait a minute or more.
    Duration grabLifetime = 30s;
  };

  InputCaptureView();
  ~InputCaptureView() override;

  ClientViewModel* model() const { return model_; }
  /// Makes the view follow the model and send its input there.
  void setModel(ClientViewModel* model);
  void configure(const Configuration& configuration);
  void setOnEvent(InputSender::Receiver onEvent) { sender_.setReceiver(std::move(onEvent)); }

  QPointF cursorPoint() const { return configuration_.relativeMode ? boundingRect().center() : cursorPoint_; }
  bool showsBadge() const { return showsBadge_; }

 Q_SIGNALS:
  void cursorChanged();
  void mouseActivity();
  void keyboardCaptureChanged(bool captured);
  void disconnectHotkey();
  void escapePressed();

 protected:
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void geometryChange(const QRectF& geometry, const QRectF& old) override;
  void hoverEnterEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override { handleMove(*event); }
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  /// The second press has already come as a press.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void mouseUngrabEvent() override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void followModel();
  void attach(QQuickWindow* window);
  void updateActive();
  bool isEngaged() const { return active_ && configuration_.connected && mouseInside_; }
  void refresh();
  void renewGrabs();
  void updateGrabs();

  QRectF videoRect() const;
  /// In fractions of the picture; empty outside it.
  std::optional<Point> normalised(QPointF point) const;
  bool isEcho(const InputEvent& event) { return echoes_ && echoes_->isEcho(event); }
  void handleMove(const QSinglePointEvent& event);
  bool aim(const QSinglePointEvent& event);
  void sendRelativeMove();
  Point centerOnDesktop() const;
  void warpToCenter();

  ClientViewModel* model_ = nullptr;
  Configuration configuration_;
  InputSender sender_;
  std::optional<EchoFilter> echoes_;
  KeyMonitor keys_{*this, sender_, std::bind_front(&InputCaptureView::isEcho, this)};
  WindowGrabs grabs_;
  ClickCounter clicks_;
  QMetaObject::Connection focusObserver_;

  /// The window has the keyboard, and no popup in it has.
  bool active_ = false;
  bool mouseInside_ = false;
  bool showsBadge_ = false;
  QPointF cursorPoint_;
  /// Where on the desktop the pointer was last warped to; relative moves are measured from there.
  std::optional<Point> anchor_;
};

}  // namespace qel
