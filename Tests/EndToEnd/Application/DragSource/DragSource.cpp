// usage: drag-source FILE...
//
// Another program to drag files from: a small window that starts dragging the files as it is pressed, and
// prints what became of the drag.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

class Source : public QLabel {
 public:
  explicit Source(QList<QUrl> files) : QLabel("drag me"), files_(std::move(files)) {
    setWindowTitle("drag-source");
    setAlignment(Qt::AlignCenter);
    setFixedSize(200, 200);
  }

 protected:
  void mousePressEvent(QMouseEvent* /*event*/) override {
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls(files_);
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    std::printf("%s\n", action == Qt::CopyAction ? "copied" : "refused");
    std::fflush(stdout);
  }

 private:
  const QList<QUrl> files_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QList<QUrl> files;
  for (int index = 1; index < argc; ++index) files.append(QUrl::fromLocalFile(argv[index]));
  Source source(files);
  source.move(0, 0);
  source.show();
  std::printf("shown\n");
  std::fflush(stdout);
  return QApplication::exec();
}
