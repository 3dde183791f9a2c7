#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QWindow>
#include <optional>

#include "Platform/Queue.h"

namespace qel {

struct ChromeTimes {
  Duration hideAfter = 2600ms;
  /// Mouse activity restarts the countdown at most this often.
  Duration restartEvery = 400ms;
};

/// The rules of full screen in the controller pane: the header gives way, the stage's bars hide while the
/// mouse rests, and Escape leads out.
class StageChrome : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QWindow* window READ window WRITE setWindow)
  Q_PROPERTY(bool stageShown READ stageShown WRITE setStageShown)
  /// The bars stay while a menu or popover hangs from them.
  Q_PROPERTY(bool popupOpen MEMBER popupOpen_)
  Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY fullscreenChanged)
  Q_PROPERTY(bool shown READ showChrome NOTIFY showChromeChanged)

 public:
  explicit StageChrome(const ChromeTimes& times = {}) : times_(times) {}
  ~StageChrome() override;

  QWindow* window() const { return window_; }
  void setWindow(QWindow* window);
  bool stageShown() const { return stageShown_; }
  void setStageShown(bool shown);
  bool isFullscreen() const { return isFullscreen_; }
  bool showChrome() const { return showChrome_; }

  Q_INVOKABLE void toggleFullscreen();
  Q_INVOKABLE void mouseActivityDetected();
  /// Shows the bars and starts their countdown afresh.
  Q_INVOKABLE void reveal();

 Q_SIGNALS:
  void fullscreenChanged();
  void showChromeChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void followWindow();
  void setShowChrome(bool shown);
  void scheduleChromeHide();

  const ChromeTimes times_;
  QPointer<QWindow> window_;
  bool stageShown_ = false;
  bool popupOpen_ = false;
  bool isFullscreen_ = false;
  bool showChrome_ = true;
  std::optional<Instant> lastMouseActivity_;
  QueueSource hideChromeWorkItem_;
};

}  // namespace qel
