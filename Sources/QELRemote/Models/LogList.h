#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QStringList>

namespace qel {

/// The newest lines of a run log, oldest first. Role: line.
class LogList : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY appended)

 public:
  static constexpr int capacity = 200;

  void append(const QString& line);
  int count() const { return static_cast<int>(lines_.size()); }
  Q_INVOKABLE QString text() const { return lines_.join('\n'); }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : count(); }
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override { return {{Qt::DisplayRole, "line"}}; }

 Q_SIGNALS:
  /// For every line, also once the list is full and its count stands still.
  void appended();

 private:
  QStringList lines_;
};

}  // namespace qel
