#pragma once

#include <QQuickPaintedItem>

namespace qel {

/// The arrow that stands for the pointer over the remote picture.
class CursorBadgeView : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  /// Where the arrow points, in the parent's coordinates.
  Q_PROPERTY(QPointF tip READ tip WRITE setTip)

 public:
  explicit CursorBadgeView(QQuickItem* parent = nullptr);

  QPointF tip() const { return position() + cursorHotSpot; }
  void setTip(QPointF tip) { setPosition(tip - cursorHotSpot); }

  void paint(QPainter* painter) override;

 private:
  static constexpr QPointF cursorHotSpot{2, 2};
};

}  // namespace qel
