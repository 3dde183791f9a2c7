#include "QELRemote/Models/ConnectionLink.h"

#include <QStringList>
#include <QUrl>

namespace qel {

std::optional<ConnectionLink> ConnectionLink::parse(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != "qel") return std::nullopt;

  ConnectionLink link;
  if (!url.host().isEmpty()) link.host = url.host();
  if (url.port() >= 0) link.port = url.port();
  for (const QString& item : url.query(QUrl::FullyEncoded).split('&')) {
    if (item.section('=', 0, 0) != "code") continue;
    if (item.contains('=')) link.code = QUrl::fromPercentEncoding(item.section('=', 1).toUtf8());
    break;
  }
  return link;
}

}  // namespace qel
