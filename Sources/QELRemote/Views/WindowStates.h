#pragma once

#include <QtQml/qqmlregistration.h>
#include <QWindow>

namespace qel {

/// A window's `visibility` is one state at a time, so setting it would make a zoomed window forget its zoom.
class WindowStates : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  Q_INVOKABLE static void toggle(QWindow* window, Qt::WindowState state) {
    if (window) window->setWindowStates(window->windowStates() ^ state);
  }
};

}  // namespace qel
