#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <vector>

namespace qel {

inline const QString foldersRefusal = QStringLiteral("暂不支持文件夹，请压缩后发送");

/// What the user dropped or picked, sorted into what can be sent and what cannot.
struct DroppedFiles {
  /// A service's sendFile: its completion runs on the main thread and learns whether the file was accepted.
  using Sender = std::function<void(const std::filesystem::path&, std::function<void(bool)>)>;

  /// Keeps the local files in their order. What can't be examined counts as a file: sending reports why.
  explicit DroppedFiles(const QList<QUrl>& urls);

  /// Hands each file to `sender`. When all are answered, `done` gets the toast that announces the accepted
  /// ones, which is empty when there are none. Without files nothing is called.
  void send(const Sender& sender, std::function<void(const QString& summary)> done) const;

  std::vector<std::filesystem::path> files;
  int folderCount = 0;
};

}  // namespace qel
