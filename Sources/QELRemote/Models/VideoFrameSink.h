#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "Platform/PixelBuffer.h"

namespace qel {

/// Hands decoded pictures to the picture view without passing through any binding. Main thread only.
class VideoFrameSink : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  /// The newest picture, if any. It is kept for a view that appears or changes its size on a still screen.
  const PixelBufferRef& pending() const { return pending_; }

  void enqueue(PixelBufferRef picture) {
    pending_ = std::move(picture);
    Q_EMIT enqueued();
  }

  void flushAndRemoveImage() {
    pending_.reset();
    Q_EMIT flushed();
  }

 Q_SIGNALS:
  void enqueued();
  void flushed();

 private:
  PixelBufferRef pending_;
};

}  // namespace qel
