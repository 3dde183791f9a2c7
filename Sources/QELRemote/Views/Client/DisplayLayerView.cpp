#include "QELRemote/Views/Client/DisplayLayerView.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace qel {

DisplayLayerView::DisplayLayerView(QQuickItem* parent)
    : QQuickItem(parent), recipient_(std::make_shared<DisplayLayerView*>(this)) {
  setFlag(ItemHasContents);
}

void DisplayLayerView::setSink(VideoFrameSink* sink) {
  if (sink_) sink_->disconnect(this);
  sink_ = sink;
  flush();
  if (!sink_) return;
  connect(sink_, &VideoFrameSink::enqueued, this, &DisplayLayerView::convertNewest);
  connect(sink_, &VideoFrameSink::flushed, this, &DisplayLayerView::flush);
  convertNewest();
}

void DisplayLayerView::geometryChange(const QRectF& geometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(geometry, oldGeometry);
  update();
  convertNewest();
}

void DisplayLayerView::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  if (change == ItemSceneChange && data.window) {
    connect(data.window, &QWindow::visibilityChanged, this, &DisplayLayerView::convertNewest,
            Qt::UniqueConnection);
  }
  if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) convertNewest();
}

QRect DisplayLayerView::deviceRect(PixelSize picture) const {
  const qreal ratio = window()->effectiveDevicePixelRatio();
  const QSizeF room = size() * ratio;
  const QSize fit = QSizeF(picture.width, picture.height).scaled(room, Qt::KeepAspectRatio).toSize();
  const QPointF margin((room.width() - fit.width()) / 2, (room.height() - fit.height()) / 2);
  return {(mapToScene({}) * ratio + margin).toPoint(), fit};
}

// Fresh memory of this size costs thousands of page faults, so an image is used again once the renderer has
// let go of it.
QImage DisplayLayerView::unusedImage(QSize size) {
  std::erase_if(retired_, [&](const QImage& image) { return image.size() != size; });
  const auto unused = std::ranges::find_if(retired_, &QImage::isDetached);
  if (unused == retired_.end()) return {size, QImage::Format_RGB32};
  QImage image = std::move(*unused);
  retired_.erase(unused);
  return image;
}

void DisplayLayerView::convertNewest() {
  outdated_ = converting_;
  if (converting_ || !sink_ || !sink_->pending() || !window()) return;
  if (window()->visibility() == QWindow::Hidden || window()->visibility() == QWindow::Minimized) return;

  const PixelBufferRef picture = sink_->pending();
  QImage image = unusedImage(deviceRect(picture->size()).size());
  if (image.isNull()) return;

  converting_ = true;
  queue_.post([picture, image = std::move(image), recipient = std::weak_ptr(recipient_)]() mutable {
    picture->renderRGB(image.bits(), static_cast<int>(image.bytesPerLine()), {image.width(), image.height()});
    mainQueue().post([image = std::move(image), source = picture->size(), recipient]() mutable {
      if (const auto view = recipient.lock()) (*view)->didConvert(std::move(image), source);
    });
  });
}

void DisplayLayerView::didConvert(QImage image, PixelSize source) {
  retired_.push_back(std::exchange(shown_, std::move(image)));
  shownSource_ = source;
  update();
  converting_ = false;
  if (outdated_) convertNewest();
}

void DisplayLayerView::flush() {
  recipient_ = std::make_shared<DisplayLayerView*>(this);
  converting_ = false;
  shown_ = {};
  retired_.clear();
  update();
}

QSGNode* DisplayLayerView::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
  if (shown_.isNull()) {
    delete oldNode;
    return nullptr;
  }
  auto* node = oldNode ? static_cast<QSGImageNode*>(oldNode) : window()->createImageNode();
  node->setOwnsTexture(true);
  node->setTexture(window()->createTextureFromImage(shown_));
  node->setSourceRect(shown_.rect());

  const qreal ratio = window()->effectiveDevicePixelRatio();
  const QRect target = deviceRect(shownSource_);
  node->setRect({mapFromScene(QPointF(target.topLeft()) / ratio), QSizeF(target.size()) / ratio});
  // The sizes differ only for the moment between a resize and the next conversion.
  node->setFiltering(target.size() == shown_.size() ? QSGTexture::Nearest : QSGTexture::Linear);
  return node;
}

}  // namespace qel
