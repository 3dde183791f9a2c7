#include "QELRemote/Models/DroppedFiles.h"

#include <memory>

namespace qel {
namespace {

struct Batch {
  std::filesystem::path first;
  std::size_t unanswered;
  std::function<void(const QString&)> done;
  int accepted = 0;

  QString summary() const {
    if (accepted == 0) return {};
    if (accepted == 1) return "开始发送 " + QString::fromStdString(first.filename());
    return QString("开始发送 %1 个文件").arg(accepted);
  }
};

}  // namespace

DroppedFiles::DroppedFiles(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    std::filesystem::path path = url.toLocalFile().toStdString();
    std::error_code unreadable;
    if (std::filesystem::is_directory(path, unreadable)) {
      ++folderCount;
    } else {
      files.push_back(std::move(path));
    }
  }
}

void DroppedFiles::send(const Sender& sender, std::function<void(const QString&)> done) const {
  if (files.empty()) return;
  const auto batch = std::make_shared<Batch>(Batch{files.front(), files.size(), std::move(done)});
  for (const auto& file : files) {
    sender(file, [batch](bool accepted) {
      batch->accepted += accepted;
      if (--batch->unanswered == 0) batch->done(batch->summary());
    });
  }
}

}  // namespace qel
