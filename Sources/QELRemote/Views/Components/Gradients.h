#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QQuickPaintedItem>

// Qt Quick's own rectangles know only upright gradients, and its shaders need OpenGL.
namespace qel {

/// A rounded rectangle shaded from its top-left to its bottom-right corner.
class DiagonalGradient : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor from MEMBER from_ NOTIFY changed)
  Q_PROPERTY(QColor to MEMBER to_ NOTIFY changed)
  Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY changed)

 public:
  explicit DiagonalGradient(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  QColor from_;
  QColor to_;
  qreal radius_ = 0;
};

/// Light that spreads from the top-left corner and has faded away at a distance of the item's width.
class CornerGlow : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QColor color MEMBER color_ NOTIFY changed)

 public:
  explicit CornerGlow(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void changed();

 private:
  QColor color_;
};

}  // namespace qel
