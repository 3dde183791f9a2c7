#include "QELRemote/Models/HostViewModel.h"

#include "Platform/Computer.h"
#include "Platform/LoginItem.h"
#include "Platform/Program.h"
#include "Platform/Settings.h"
#include "QELRemote/Models/StoredHostSettings.h"
#include "RemoteCore/Media/Permissions.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel {
namespace {

constexpr auto autoStartKey = "qel.autoStartHost";

template <class Choices>
QStringList titlesOf(const Choices& choices) {
  QStringList titles;
  for (const auto choice : choices) titles.append(QString::fromStdString(title(choice)));
  return titles;
}

}  // namespace

std::shared_ptr<HostViewModel> HostViewModel::make(const ViewModelTimes& times, Duration pollInterval) {
  std::shared_ptr<HostViewModel> model(new HostViewModel(times, pollInterval));
  model->service_->setDelegate(model);
  return model;
}

HostViewModel& HostViewModel::shared() {
  // Never destroyed: static destructors run when the application object is long gone.
  static const auto* const model = new std::shared_ptr(make());
  return **model;
}

HostViewModel::HostViewModel(const ViewModelTimes& times, Duration pollInterval)
    : ViewModel(times),
      settings_(loadHostSettings()),
      service_(HostService::create(settings_)),
      password_(QString::fromStdString(service_->currentPassword())),
      launchAtLogin_(loginItem::isEnabled()),
      autoStartHost_(Settings().boolean(autoStartKey).value_or(false)),
      permissionTimer_(mainQueue().repeat(pollInterval, [this] { refreshPermissions(); })) {
  if (service_->rotatedLegacyCode()) {
    credentialNotice_ = "连接码已升级为高熵格式（旧 6 位码不再使用）。请在控制端重新输入并保存设备。";
  }
  HostViewModel::didUpdateDisplays(DisplayInfo::queryAll());
  storeHostSettings(settings_);
  refreshPermissions();
}

QString HostViewModel::qualityDetail() const {
  return QString::fromStdString(detail(settings_.quality));
}

QStringList HostViewModel::qualityTitles() {
  return titlesOf(allQualityPresets);
}

QVariantList HostViewModel::frameRateChoices() {
  return QVariantList(frameRates.begin(), frameRates.end());
}

QStringList HostViewModel::codecTitles() {
  return titlesOf(allCodecPreferences);
}

QString HostViewModel::hostName() {
  return hostTexts::localName(QString::fromStdString(computerName()));
}

int HostViewModel::controlPort() {
  return Ports::control;
}

QString HostViewModel::applicationPath() {
  return QString::fromStdString(program::path());
}

void HostViewModel::applySettings() {
  service_->update(settings_);
  storeHostSettings(settings_);
  Q_EMIT settingsChanged();
}

void HostViewModel::selectDisplay(unsigned displayID) {
  if (!isConnected()) return;
  settings_.preferredDisplayID = displayID;
  storePreferredDisplay(displayID);
  service_->selectDisplay(displayID);
}

void HostViewModel::start() {
  if (isRunning()) return;
  readPermissionsAndAddresses();
  if (!hasScreenPermission_) {
    showToast("屏幕录制未授权：请在右侧权限卡点「去授权」，添加安装版 App 后点「重启 App」");
    return;
  }
  if (!hasAXPermission_) showToast("辅助功能未授权：将以仅观看模式启动，授权后鼠标键盘才可用");
  try {
    service_->start();
  } catch (const std::runtime_error& error) {
    showToast("启动失败：" + QString(error.what()));
  }
  readPermissionsAndAddresses();
}

void HostViewModel::autoStartIfNeeded() {
  if (autoStartHost_) start();
}

void HostViewModel::toggle() {
  if (isRunning()) {
    service_->stop();
  } else {
    start();
  }
}

void HostViewModel::setAutoStartHost(bool on) {
  publish(autoStartHost_, on, &HostViewModel::unattendedChanged);
  Settings().setBoolean(autoStartKey, on);
  autoStartIfNeeded();
  showToast(on ? "已开启自动托管：登录后自动启动主机" : "已关闭自动托管");
}

void HostViewModel::refreshPermissions() {
  readPermissionsAndAddresses();
  if (hasScreenPermission_ && autoStartHost_ && !isRunning()) {
    autoStart_ = mainQueue().postAfter({}, [this] { autoStartIfNeeded(); });
  }
}

void HostViewModel::readPermissionsAndAddresses() {
  const bool couldRecord = hasScreenPermission_;
  publish(hasScreenPermission_, Permissions::hasScreenRecording(), &HostViewModel::permissionsChanged);
  publish(hasAXPermission_, Permissions::hasAccessibility(), &HostViewModel::permissionsChanged);
  if (hasScreenPermission_ && !couldRecord && isConnected()) service_->restartCapture();
  publish(addresses_, UDPChannel::localIPv4Addresses(), &HostViewModel::addressesChanged);
}

void HostViewModel::didChangeState(const HostState& state) {
  publish(state_, state, &HostViewModel::stateChanged);
  if (isConnected()) refreshPermissions();
  if (const auto* failure = std::get_if<hostState::Failed>(&state)) didLog("错误：" + failure->reason);
}

void HostViewModel::didUpdateStats(const HostStats& stats) {
  publish(stats_, hostTexts::stats(stats), &HostViewModel::statsChanged);
}

void HostViewModel::didUpdateDisplays(const std::vector<DisplayInfo>& displays) {
  QVariantList rows;
  for (const DisplayInfo& display : displays) rows.append(hostTexts::display(display));
  publish(displays_, rows, &HostViewModel::displaysChanged);
}

void HostViewModel::didLog(const std::string& line) {
  appendLog(QString::fromStdString(line));
}

void HostViewModel::didUpdateTransfer(const TransferProgress& progress) {
  upsertTransfer(progress);
}

void HostViewModel::didReceiveClipboard(const std::string&) {
  showToast("已同步控制端剪贴板");
}

}  // namespace qel
