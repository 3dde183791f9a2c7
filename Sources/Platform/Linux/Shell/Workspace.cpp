#include "Platform/Workspace.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

namespace qel::workspace {

void openFolder(const std::filesystem::path& folder) {
  QProcess::startDetached("xdg-open", {QString::fromStdString(std::filesystem::absolute(folder))});
}

void pickFiles(const std::string& title, const std::string& buttonTitle,
               std::function<void(const std::vector<std::filesystem::path>&)> chosen) {
  auto* const picker = new QFileDialog(nullptr, QString::fromStdString(title), QDir::homePath());
  picker->setAttribute(Qt::WA_DeleteOnClose);
  picker->setFileMode(QFileDialog::ExistingFiles);
  picker->setLabelText(QFileDialog::Accept, QString::fromStdString(buttonTitle));
  picker->resize(780, 480);
  picker->setWindowModality(Qt::ApplicationModal);
  QObject::connect(picker, &QFileDialog::filesSelected,
                   [chosen = std::move(chosen)](const QStringList& files) {
                     std::vector<std::filesystem::path> paths;
                     for (const QString& file : files) paths.emplace_back(file.toStdString());
                     chosen(paths);
                   });

  // Belonging to our window keeps the picker above it, also in full screen.
  picker->winId();
  picker->windowHandle()->setTransientParent(QGuiApplication::focusWindow());
  picker->show();
}

}  // namespace qel::workspace
