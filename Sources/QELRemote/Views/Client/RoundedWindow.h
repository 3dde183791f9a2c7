#pragma once

#include <QQuickWindow>
#include <algorithm>
#include <cmath>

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
    QRegion shape;
    for (int row = 0; row <= radius_; ++row) {
      const int rise = std::max(radius_ - row - 1, 0);
      const int inset = radius_ - qRound(std::sqrt(radius_ * radius_ - rise * rise));
      shape += QRect(inset, row, width() - 2 * inset, height() - 2 * row);
    }
    setMask(shape);
  }

 private:
  int radius_ = 0;
};

}  // namespace qel
