#pragma once

#include <QDBusConnection>
#include <optional>

namespace qel {

/// The user's message bus, if the desktop has one.
inline std::optional<QDBusConnection> sessionBus() {
  const auto bus = QDBusConnection::sessionBus();
  return bus.isConnected() ? std::optional(bus) : std::nullopt;
}

}  // namespace qel
