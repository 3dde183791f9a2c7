#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <vector>

#include "Platform/Queue.h"
#include "QELRemote/Models/VideoFrameSink.h"

namespace qel {

/// Shows the newest picture of a sink, as large as fits, and draws nothing beside it.
///
/// A queue of its own turns the picture into exactly the device pixels it will cover, so that the renderer
/// has only to copy them. One picture is worked on at a time; of those that arrive meanwhile the last is
/// next.
class DisplayLayerView : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qel::VideoFrameSink* sink READ sink WRITE setSink REQUIRED)

 public:
  explicit DisplayLayerView(QQuickItem* parent = nullptr);

  VideoFrameSink* sink() const { return sink_; }
  void setSink(VideoFrameSink* sink);

 protected:
  void geometryChange(const QRectF& geometry, const QRectF& oldGeometry) override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;

 private:
  /// Where a picture of this size goes, in device pixels of the window.
  QRect deviceRect(PixelSize picture) const;
  QImage unusedImage(QSize size);
  void convertNewest();
  void didConvert(QImage image, PixelSize source);
  void flush();

  QPointer<VideoFrameSink> sink_;
  SerialQueue queue_{"qel.client.show"};
  /// Held weakly by the conversion under way, and replaced to disown it.
  std::shared_ptr<DisplayLayerView*> recipient_;
  bool converting_ = false;
  bool outdated_ = false;

  QImage shown_;
  PixelSize shownSource_;
  std::vector<QImage> retired_;
};

}  // namespace qel
