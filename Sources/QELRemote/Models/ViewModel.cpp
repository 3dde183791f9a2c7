/*
 * Shows toasts with a timeout, and hands file picking and folder opening to the desktop.
 */
#include "QELRemote/Models/ViewModel.h"

#include <QPointer>

#include "Platform/ScreenReader.h"
#include "Platform/Workspace.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"

namespace qel {

ViewModel::ViewModel(const ViewModelTimes& times)
    : toastTime_(times.toast), transfers_(times.endedTransfer) {}

void ViewModel::showToast(const QString& text) {
  publish(toast_, text, &ViewModel::toastChanged);
  screenReader::announce(text.toStdString());
  // Assigning the new timer cancels the previous one, which would otherwise clear this toast too
  // early.
  toastWorkItem_ =
      mainQueue().postAfter(toastTime_, [this] { publish(toast_, {}, &ViewModel::toastChanged); });
}

void ViewModel::pickFiles(const QString& title) {
  // The answer may come after this object is gone. The QPointer is null by then, and nothing is
  // sent.
  workspace::pickFiles(title.toStdString(), "发送", [self = QPointer(this)](const auto& paths) {
    QList<QUrl> urls;
    for (const auto& path : paths) urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    if (self) self->sendFiles(urls);
  });
}

void ViewModel::openReceiveFolder() const {
  workspace::openFolder(defaultTransferDirectory());
}

}  // namespace qel
