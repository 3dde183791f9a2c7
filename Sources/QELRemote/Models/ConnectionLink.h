#pragma once

#include <QString>
#include <optional>

namespace qel {

/// What a link such as "qel://studio.local:17999?code=ABCDE" holds. Any element may be missing.
struct ConnectionLink {
  /// Nothing when the text is not a link of our scheme.
  static std::optional<ConnectionLink> parse(const QString& text);

  bool operator==(const ConnectionLink&) const = default;

  std::optional<QString> host;
  std::optional<int> port;
  std::optional<QString> code;
};

}  // namespace qel
