#include "QELRemote/Views/Components/Gradients.h"

#include <QPainter>

namespace qel {

DiagonalGradient::DiagonalGradient(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  connect(this, &DiagonalGradient::changed, this, [this] { update(); });
}

void DiagonalGradient::paint(QPainter* painter) {
  QLinearGradient gradient(0, 0, width(), height());
  gradient.setStops({{0, from_}, {1, to_}});
  painter->setPen(Qt::NoPen);
  painter->setBrush(gradient);
  painter->drawRoundedRect(boundingRect(), radius_, radius_);
}

CornerGlow::CornerGlow(QQuickItem* parent) : QQuickPaintedItem(parent) {
  connect(this, &CornerGlow::changed, this, [this] { update(); });
}

void CornerGlow::paint(QPainter* painter) {
  QRadialGradient gradient(0, 0, width());
  gradient.setStops({{0, color_}, {1, Qt::transparent}});
  painter->fillRect(boundingRect(), gradient);
}

}  // namespace qel
