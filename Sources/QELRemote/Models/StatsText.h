#pragma once

#include <QObject>
#include <QString>

#include "RemoteCore/Wire/Stats.h"

namespace qel {

/// "1920×1080", or nothing while there is no picture.
inline QString pictureSizeText(std::int64_t width, std::int64_t height) {
  return width > 0 ? QStringLiteral("%1×%2").arg(width).arg(height) : QString();
}

/// The controller's statistics as the stage words them. An empty text is not shown.
struct StatsText {
  Q_GADGET
  Q_PROPERTY(QString fps MEMBER fps)
  Q_PROPERTY(bool isSmooth MEMBER isSmooth)
  Q_PROPERTY(QString mbps MEMBER mbps)
  Q_PROPERTY(QString delay MEMBER delay)
  Q_PROPERTY(bool isLagging MEMBER isLagging)
  Q_PROPERTY(QString size MEMBER size)
  Q_PROPERTY(QString codec MEMBER codec)
  Q_PROPERTY(QString dropped MEMBER dropped)

 public:
  explicit StatsText(const ClientStats& stats = {});
  bool operator==(const StatsText&) const = default;

  QString fps;
  bool isSmooth;
  QString mbps;
  QString delay;
  bool isLagging;
  QString size;
  QString codec;
  QString dropped;
};

}  // namespace qel
