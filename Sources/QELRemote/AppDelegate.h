#pragma once

#include <QQuickWindow>

#include "Platform/StatusItem.h"
#include "QELRemote/FrameAutosave.h"
#include "QELRemote/LaunchArguments.h"
#include "QELRemote/Views/ViewEngine.h"

namespace qel {

/// The windowed application: its one window and its tray item. Making it launches, destroying it quits.
class AppDelegate : public QObject {
  Q_OBJECT

 public:
  /// Throws std::runtime_error if the views can't be loaded, as when a part of Qt is not installed.
  explicit AppDelegate(const LaunchArguments& arguments);
  /// Ends both roles, and waits briefly until no key is held and no partial file is left.
  ~AppDelegate() override;

  QQuickWindow& window() const { return *window_; }
  void showWindow();

 private Q_SLOTS:
  void hideOtherApplications() const;

 private:
  std::vector<StatusItem::Entry> statusMenu();
  /// Runs whenever the window is shown after it was closed.
  void handleLaunchArguments();

  const LaunchArguments arguments_;
  ViewEngine engine_;
  const std::unique_ptr<QQuickWindow> window_;
  FrameAutosave frameAutosave_;
  StatusItem statusItem_;
  QueueSource autoStart_;
};

}  // namespace qel
