/*
 * Turns one set of controller statistics into display text. The flags use the unrounded figures,
 * so a rate of 49.6 reads "50" while isSmooth is still false.
 */
#include "QELRemote/Models/StatsText.h"

#include <cmath>

namespace qel {

StatsText::StatsText(const ClientStats& stats)
    : fps(QString::number(std::lround(stats.decodeFPS))),
      isSmooth(stats.decodeFPS >= 50),
      mbps(QString::number(stats.receivedMbps, 'f', 1)),
      delay(QString::number(stats.rttMs, 'f', 0)),
      isLagging(stats.rttMs > 60),
      size(pictureSizeText(stats.width, stats.height)),
      codec(QString::fromStdString(stats.codec)),
      dropped(stats.droppedFrames > 0 ? QStringLiteral("丢帧 %1").arg(stats.droppedFrames) : QString()) {}

}  // namespace qel
