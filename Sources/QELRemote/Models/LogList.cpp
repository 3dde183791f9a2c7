#include "QELRemote/Models/LogList.h"

#include <algorithm>

namespace qel {

void LogList::append(const QString& line) {
  if (count() == capacity) {
    beginRemoveRows({}, 0, 0);
    lines_.removeFirst();
    endRemoveRows();
  }
  beginInsertRows({}, count(), count());
  lines_.append(line);
  endInsertRows();
  Q_EMIT appended();
}

QString LogList::text(int limit) const {
  return lines_.mid(std::max(0, count() - limit)).join('\n');
}

QVariant LogList::data(const QModelIndex& index, int role) const {
  return role == Qt::DisplayRole ? lines_.value(index.row()) : QVariant();
}

}  // namespace qel
