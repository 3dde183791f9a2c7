#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <vector>

#include "Platform/Queue.h"
#include "RemoteCore/Wire/TransferProgress.h"

namespace qel {

/// Running and recently ended transfers, in the order in which they first appeared.
///
/// Roles: transferID, fileName, fraction, percent, receiving, finished, failed.
class TransferList : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  /// An ended transfer stays listed for `lingering`.
  explicit TransferList(Duration lingering) : lingering_(lingering) {}

  void upsert(const TransferProgress& progress);
  int count() const { return static_cast<int>(rows_.size()); }
  const TransferProgress& at(int row) const { return rows_.at(row).progress; }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count(); }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void countChanged();

 private:
  struct Row {
    TransferProgress progress;
    QueueSource removal;
  };

  /// The row of this transfer, or count() when it has none.
  int find(const TransferProgress& progress) const;
  void remove(const TransferProgress& progress);

  const Duration lingering_;
  std::vector<Row> rows_;
};

}  // namespace qel
