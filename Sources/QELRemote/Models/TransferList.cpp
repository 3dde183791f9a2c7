#include "QELRemote/Models/TransferList.h"

#include <algorithm>
#include <array>

namespace qel {
namespace {

struct Role {
  const char* name;
  QVariant (*read)(const TransferProgress&);
};

constexpr auto roles = std::to_array<Role>({
    {"transferID", [](auto& progress) -> QVariant { return progress.id; }},
    {"fileName", [](auto& progress) -> QVariant { return QString::fromStdString(progress.fileName); }},
    {"fraction", [](auto& progress) -> QVariant { return progress.fraction; }},
    {"percent", [](auto& progress) -> QVariant { return static_cast<int>(progress.fraction * 100); }},
    {"receiving",
     [](auto& progress) -> QVariant { return progress.direction == TransferProgress::Direction::receiving; }},
    {"finished", [](auto& progress) -> QVariant { return progress.finished; }},
    {"failed", [](auto& progress) -> QVariant { return progress.failed; }},
});

}  // namespace

void TransferList::upsert(const TransferProgress& progress) {
  // A controller that connects anew numbers its files from the start, so a running transfer may take over
  // the row of an ended one. Replacing the whole row also cancels that one's removal.
  Row row{progress};
  if (progress.finished || progress.failed) {
    row.removal = mainQueue().postAfter(lingering_, [this, progress] { remove(progress); });
  }

  const int position = find(progress);
  if (position < count()) {
    rows_[position] = std::move(row);
    Q_EMIT dataChanged(index(position), index(position));
    return;
  }
  beginInsertRows({}, position, position);
  rows_.push_back(std::move(row));
  endInsertRows();
  Q_EMIT countChanged();
}

int TransferList::find(const TransferProgress& progress) const {
  // Each side numbers its own files, so the number alone names no transfer.
  const auto found = std::ranges::find_if(rows_, [&](const Row& row) {
    return row.progress.id == progress.id && row.progress.direction == progress.direction;
  });
  return static_cast<int>(found - rows_.begin());
}

void TransferList::remove(const TransferProgress& progress) {
  const int position = find(progress);
  beginRemoveRows({}, position, position);
  rows_.erase(rows_.begin() + position);
  endRemoveRows();
  Q_EMIT countChanged();
}

QVariant TransferList::data(const QModelIndex& index, int role) const {
  const int number = role - Qt::UserRole;
  if (!index.isValid() || number < 0 || number >= std::ssize(roles)) return {};
  return roles[number].read(at(index.row()));
}

QHash<int, QByteArray> TransferList::roleNames() const {
  QHash<int, QByteArray> names;
  for (const Role& role : roles) names.insert(Qt::UserRole + static_cast<int>(names.size()), role.name);
  return names;
}

}  // namespace qel
