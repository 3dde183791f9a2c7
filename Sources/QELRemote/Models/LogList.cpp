/*
 * Keeps the last 200 lines as a list model, removing row 0 before it appends to a full list.
 */
#include "QELRemote/Models/LogList.h"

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

QVariant LogList::data(const QModelIndex& index, int role) const {
  return role == Qt::DisplayRole ? lines_.value(index.row()) : QVariant();
}

}  // namespace qel
