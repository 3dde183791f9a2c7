#include "QELRemote/Views/Client/CursorBadgeView.h"

#include <QPainter>
#include <QPainterPath>

namespace qel {

CursorBadgeView::CursorBadgeView(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setSize({18, 24});
  setAntialiasing(true);
}

void CursorBadgeView::paint(QPainter* painter) {
  QPainterPath arrow;
  arrow.addPolygon(QPolygonF(
      QList<QPointF>{{2, 2}, {2, 17.5}, {6.2, 13.4}, {9.2, 20.5}, {12.2, 19.1}, {9.2, 12.2}, {14.2, 12.2}}));
  arrow.closeSubpath();
  painter->strokePath(arrow, QPen(QColor::fromRgbF(0, 0, 0, 0.85f), 3));
  painter->fillPath(arrow, Qt::white);
  painter->strokePath(arrow, QPen(Qt::black, 1));
}

}  // namespace qel
