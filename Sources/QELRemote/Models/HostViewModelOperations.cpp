// What the buttons of the host pane do, apart from starting and configuring the host.

#include <fmt/format.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSysInfo>

#include "Platform/LoginItem.h"
#include "Platform/Pasteboard.h"
#include "Platform/Program.h"
#include "Platform/Settings.h"
#include "Platform/Text.h"
#include "QELRemote/Models/DroppedFiles.h"
#include "QELRemote/Models/HostViewModel.h"
#include "QELRemote/Version.h"
#include "RemoteCore/Media/Permissions.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel {
namespace {

// Counted from a successful launch of the successor; until it runs out both processes exist side
// by side.
constexpr Duration quitDelayOnRestart = 500ms;

// An empty summary is taken to mean that nothing was sent: the text then blames the folders if
// there were any, and the file channel otherwise. With a summary and two skipped folders, the
// folder count is added as a suffix.
QString sendingToast(const QString& summary, int skippedFolders) {
  if (summary.isEmpty())
    return skippedFolders ? "文件未发送；文件夹暂不支持，请压缩后发送" : "文件通道未就绪";
  return skippedFolders ? summary + QString("，跳过 %1 个文件夹").arg(skippedFolders) : summary;
}

}  // namespace

void HostViewModel::disconnectClient() {
  service_->disconnectClient("主机已主动断开当前连接");
}

void HostViewModel::cancelTransfer(unsigned id) {
  service_->cancelTransfer(id);
}

void HostViewModel::sendFiles(const QList<QUrl>& urls) {
  const DroppedFiles dropped(urls);
  // A drop of folders alone is refused at once. With at least one file among them the folders are
  // only counted, and the count reaches the user in the summary toast.
  if (dropped.files.empty() && dropped.folderCount > 0) showToast(foldersRefusal);
  dropped.send(std::bind_front(&HostService::sendFile, service_),
               [self = QPointer(this), skipped = dropped.folderCount](const QString& summary) {
                 // The guard covers a summary that arrives after this view model is gone. The
                 // count is captured by value because dropped lives only until sendFiles returns.
                 if (self) self->showToast(sendingToast(summary, skipped));
               });
}

void HostViewModel::copy(const QString& text) {
  Pasteboard::general()->setText(text.toStdString());
  showToast("已复制");
}

// Shows the same toast as copy() but takes the concealed route; copyPassword and
// copyConnectionInfo use it because their text contains the connection code.
void HostViewModel::copyConcealed(const QString& text) {
  Pasteboard::general()->setConcealedText(text.toStdString());
  showToast("已复制");
}

void HostViewModel::copyPassword() {
  copyConcealed(password_);
}

void HostViewModel::copyConnectionInfo() {
  // This call already shows the plain copy toast, so the more specific one has to follow it to
  // come last.
  copyConcealed(QString("qel://%1:%2?code=%3").arg(hostName(), QString::number(Ports::control), password_));
  showToast("已复制连接信息，可在控制端直接粘贴");
}

void HostViewModel::regeneratePassword() {
  const auto [password, stored] = service_->regeneratePassword();
  // Published even if the keychain refused the new code; only the toast tells the two outcomes
  // apart.
  publish(password_, QString::fromStdString(password), &HostViewModel::credentialsChanged);
  showToast(stored ? "连接码已刷新" : "连接码已刷新，但未能存入钥匙串，仅在本次运行中有效");
}

void HostViewModel::dismissCredentialNotice() {
  publish(credentialNotice_, {}, &HostViewModel::credentialsChanged);
}

void HostViewModel::setLaunchAtLogin(bool on) {
  // Only switching on needs an installed program, because the login item is given this program's
  // path. The refusal touches neither the login item nor the saved setting.
  if (on && !program::isInstalled()) {
    publish(launchAtLogin_, false, &HostViewModel::unattendedChanged);
    showToast("请先把 QEL 安装到 " + QString::fromStdString(program::installFolder()) + "，再开启登录时启动");
    return;
  }
  try {
    on ? loginItem::enable(program::path()) : loginItem::disable();
    showToast(on ? "已开启登录时启动" : "已关闭登录时启动");
  } catch (const std::system_error& error) {
    showToast("登录项设置失败：" + QString(error.what()));
  }
  // The state is read back instead of taken from the argument, so after a failed change both the
  // view and the saved setting follow what the system reports.
  publish(launchAtLogin_, loginItem::isEnabled(), &HostViewModel::unattendedChanged);
  Settings().setBoolean("qel.launchAtLogin", launchAtLogin_);
}

void HostViewModel::restartApp() {
  // A second click would leave two successors.
  if (quit_.isActive()) return;
  try {
    // Comes before the exit is scheduled: if it throws, quit_ stays inactive, the app keeps
    // running and the user can try again.
    program::launchSuccessor();
    quit_ = mainQueue().postAfter(quitDelayOnRestart, [] { QCoreApplication::exit(); });
  } catch (const std::system_error& error) {
    showToast("重启失败：" + QString(error.what()));
  }
}

void HostViewModel::openScreenRecordingSettings() const {
  Permissions::openScreenRecordingSettings();
}

void HostViewModel::openAccessibilitySettings() const {
  Permissions::openAccessibilitySettings();
}

bool HostViewModel::requestScreenPermission() {
  openScreenRecordingSettings();
  showToast("在屏幕录制中删除旧条目，用 + 添加 " + applicationPath() + "，然后点「重启 App」");
  // Read right after the settings were opened, so a permission granted there later is not in this
  // result.
  return Permissions::hasScreenRecording();
}

bool HostViewModel::requestAccessibilityPermission() {
  openAccessibilitySettings();
  showToast("在辅助功能中用 + 添加 " + applicationPath() + "，授权后会自动刷新");
  return Permissions::hasAccessibility();
}

// Gives counts and states in place of contents: addresses and displays appear as numbers, and the
// connection code only by its length, so the text can be passed on without revealing it.
QString HostViewModel::diagnosticReport() const {
  const auto granted = [](bool yes) { return yes ? "已授权" : "未授权"; };
  const auto switched = [](bool on) { return on ? "开" : "关"; };
  const std::string lines[] = {
      fmt::format("QEL Zevi {} ({})", version, build),
      QString(QSysInfo::prettyProductName() + ' ' + QSysInfo::currentCpuArchitecture()).toStdString(),
      fmt::format("主机状态：{}", statusTitle().toStdString()),
      fmt::format("屏幕录制：{}", granted(hasScreenPermission_)),
      fmt::format("辅助功能：{}", granted(hasAXPermission_)),
      fmt::format("本机地址：{} 个（已省略）", addresses_.size()),
      ".local：可用",
      fmt::format("显示器：{} 个", displays_.size()),
      fmt::format("端口：{} TCP / {} UDP / {} TCP / {} UDP", Ports::control, Ports::video, Ports::file,
                  Ports::audio),
      fmt::format("连接码：{} 字符（钥匙串）", characterCount(password_.toStdString())),
      fmt::format("登录启动：{} / 自动托管：{}", switched(launchAtLogin_), switched(autoStartHost_)),
  };
  return QString::fromStdString(fmt::format("{}", fmt::join(lines, "\n")));
}

}  // namespace qel
