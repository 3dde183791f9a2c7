#pragma once

#include <QQuickWindow>

namespace qel {

/// A window with its corners cut away: on a desktop without a compositor, transparent ones would be black.
class RoundedWindow : public QQuickWindow {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int radius MEMBER radius_ NOTIFY radiusChanged)

 Q_SIGNALS:
  void radiusChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QQuickWindow::resizeEvent(event);
    const int diameter = 2 * radius_;
    QRegion shape =
        QRegion(radius_, 0, width() - diameter, height()) + QRect(0, radius_, width(), height() - diameter);
    for (const int x : {0, width() - diameter}) {
      for (const int y : {0, height() - diameter})
        shape += QRegion(x, y, diameter, diameter, QRegion::Ellipse);
    }
    setMask(shape);
  }

 private:
  int radius_ = 0;
};

}  // namespace qel
