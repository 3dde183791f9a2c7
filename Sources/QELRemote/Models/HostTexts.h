#pragma once

#include <QColor>
#include <QVariantMap>

#include "RemoteCore/Host/HostState.h"
#include "RemoteCore/Wire/DisplayInfo.h"
#include "RemoteCore/Wire/Stats.h"

/// How the host's values are put before the user.
namespace qel::hostTexts {

struct Status {
  QString title;
  QString subtitle;
  QColor color;
};

Status status(const HostState& state);

/// Keys: fps, mbps, resolution, codec, displayName.
QVariantMap stats(const HostStats& stats);
/// Keys: id, name, detail, isMain.
QVariantMap display(const DisplayInfo& display);

QString frameRateDetail(int fps);

/// The first address that is not link-local, if there is one.
QString primaryAddress(const std::vector<std::string>& addresses);
/// Empty unless there are several.
QString otherAddresses(const std::vector<std::string>& addresses);
/// The name by which other machines find this one through multicast DNS.
QString localName(const QString& hostName);

/// A six-character code of an earlier version is shown in two halves.
QString revealedPassword(const QString& password);

}  // namespace qel::hostTexts
