#include "QELRemote/Models/ClientViewModel.h"

#include <algorithm>
#include <array>

#include "Platform/Pasteboard.h"
#include "Platform/Settings.h"
#include "QELRemote/Models/DroppedFiles.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel {
namespace {

constexpr auto reconnectKey = "qel.clientReconnect";
constexpr auto clipboardKey = "qel.clientClipboard";
constexpr auto emptyHostRefusal = "请输入主机地址";
constexpr Duration probeTimeout = 3s;

}  // namespace

ClientViewModel& ClientViewModel::shared() {
  static auto* const model = new ClientViewModel(ClientService::create());
  return *model;
}

ClientViewModel::ClientViewModel(std::shared_ptr<ClientService> service)
    : service_(std::move(service)),
      autoReconnect_(Settings().boolean(reconnectKey).value_or(true)),
      clipboardEnabled_(Settings().boolean(clipboardKey).value_or(true)) {
  service_->setDelegate(std::shared_ptr<ClientServiceDelegate>(self_, this));
  service_->setClipboardEnabled(clipboardEnabled_);
  service_->setAutoReconnect(autoReconnect_);
  for (const auto cause : {&ClientViewModel::stateChanged, &ClientViewModel::probeChanged}) {
    QObject::connect(this, cause, this, &ClientViewModel::failureNoticeChanged);
  }
}

bool ClientViewModel::isLocalHost(const QString& host) {
  std::vector<std::string> names = UDPChannel::localIPv4Addresses();
  names.insert(names.end(), {"localhost", "127.0.0.1", "::1", "[::1]"});
  return std::ranges::count(names, host.toLower().toStdString()) > 0;
}

QString ClientViewModel::statusTitle() const {
  constexpr std::array titles{"未连接", "正在连接…", "正在验证…", "已连接", "连接失败"};
  static_assert(titles.size() == std::variant_size_v<ClientState>);
  return titles[state_.index()];
}

QString ClientViewModel::failureNotice() const {
  const auto* failed = std::get_if<clientState::Failed>(&state_);
  if (!failed || probeSucceeded_) return {};
  const QString reason = QString::fromStdString(failed->reason);
  return reason == probeMessage_ ? QString() : reason;
}

std::optional<DisplayInfo> ClientViewModel::activeDisplay() const {
  const DisplayInfo* display = activeDisplayID_ ? DisplayInfo::find(displays_, *activeDisplayID_) : nullptr;
  return display ? std::optional(*display) : std::nullopt;
}

QVariantList ClientViewModel::displayChoices() const {
  QVariantList choices;
  for (const DisplayInfo& display : displays_) {
    choices << QVariantMap{
        {"id", display.id},
        {"title", QString::fromStdString(display.name + " · " + display.resolutionLabel())},
        {"active", display.id == activeDisplayID_}};
  }
  return choices;
}

void ClientViewModel::setRelativeMouse(bool relative) {
  publish(relativeMouse_, relative, &ClientViewModel::relativeMouseChanged);
}

void ClientViewModel::setVolume(double volume) {
  publish(volume_, volume, &ClientViewModel::soundChanged);
  service_->setVolume(volume);
}

void ClientViewModel::toggleMute() {
  publish(muted_, !muted_, &ClientViewModel::soundChanged);
  service_->setMuted(muted_);
  showToast(muted_ ? "已静音" : "声音已开启");
}

void ClientViewModel::setAutoReconnect(bool enabled) {
  publish(autoReconnect_, enabled, &ClientViewModel::optionsChanged);
  Settings().setBoolean(reconnectKey, enabled);
  service_->setAutoReconnect(enabled);
}

void ClientViewModel::setClipboardEnabled(bool enabled) {
  publish(clipboardEnabled_, enabled, &ClientViewModel::optionsChanged);
  Settings().setBoolean(clipboardKey, enabled);
  service_->setClipboardEnabled(enabled);
}

void ClientViewModel::connect(const QString& host, const QString& password, std::uint16_t port) {
  const QString address = host.trimmed();
  if (address.isEmpty()) return showToast(emptyHostRefusal);

  setProbeResult(false, {});
  // The service keeps a connection it has and ignores this call; the flag must go on describing that one.
  const ClientState current = service_->state();
  if (std::holds_alternative<clientState::Idle>(current) ||
      std::holds_alternative<clientState::Failed>(current)) {
    publish(isLocalConnection_, isLocalHost(address), &ClientViewModel::isLocalConnectionChanged);
  }
  service_->setVolume(volume_);
  service_->setClipboardEnabled(clipboardEnabled_);
  service_->connect(address.toStdString(), password.toStdString(), port, Ports::file, autoReconnect_);
}

void ClientViewModel::disconnectFromHost() {
  publish(isLocalConnection_, false, &ClientViewModel::isLocalConnectionChanged);
  service_->disconnect();
}

void ClientViewModel::testConnection(const QString& host, std::uint16_t port) {
  const std::string address = host.trimmed().toStdString();
  if (address.empty()) return setProbeResult(false, emptyHostRefusal);

  probing_ = true;
  clearProbeResult();
  runInBackground("qel.probe", [address, port, self = std::weak_ptr(self_)] {
    mainQueue().post([result = probeHost(address, port, probeTimeout), self] {
      const auto model = self.lock();
      if (!model) return;
      model->probing_ = false;
      const auto* success = std::get_if<hostProbe::Success>(&result);
      const std::string message =
          success ? "可以连接到 " + success->hostName : std::get<hostProbe::Failure>(result).reason;
      model->setProbeResult(success != nullptr, QString::fromStdString(message));
    });
  });
}

void ClientViewModel::clearProbeResult() {
  if (stateIs<clientState::Failed>()) publish(state_, clientState::Idle{}, &ClientViewModel::stateChanged);
  setProbeResult(false, {});
}

void ClientViewModel::setProbeResult(bool succeeded, const QString& message) {
  probeSucceeded_ = succeeded;
  probeMessage_ = message;
  Q_EMIT probeChanged();
}

void ClientViewModel::sendInput(const RemoteInputEvent& event) {
  if (!qEnvironmentVariableIsSet("QEL_TEST_NO_INPUT")) service_->send(event);
}

void ClientViewModel::sendFiles(const QList<QUrl>& urls) {
  const DroppedFiles dropped(urls);
  if (dropped.folderCount > 0) showToast(foldersRefusal);
  dropped.send(std::bind_front(&ClientService::sendFile, service_),
               [self = std::weak_ptr(self_)](const QString& summary) {
                 if (const auto model = self.lock()) {
                   model->showToast(summary.isEmpty() ? "文件通道尚未就绪" : summary);
                 }
               });
}

bool ClientViewModel::dropFiles(const QList<QUrl>& urls) {
  sendFiles(urls);
  return std::ranges::any_of(urls, &QUrl::isLocalFile);
}

void ClientViewModel::selectDisplay(uint id) {
  service_->selectDisplay(id);
  showToast("正在切换显示器…");
}

void ClientViewModel::copyLogs() {
  Pasteboard::general()->setText(logs()->text().toStdString());
  showToast("已复制诊断日志");
}

void ClientViewModel::setVideoFormat(QSize size, const QString& codec) {
  frameSink_.flushAndRemoveImage();
  videoSize_ = size;
  videoCodec_ = codec;
  Q_EMIT videoFormatChanged();
}

void ClientViewModel::didChangeState(const ClientState& state) {
  publish(state_, state, &ClientViewModel::stateChanged);
  if (isConnected() && !activity_) activity_.emplace("QEL Zevi remote control session");
  if (!isConnected()) activity_.reset();

  if (stateIs<clientState::Idle>()) setVideoFormat({0, 0}, {});
  if (const auto* failed = std::get_if<clientState::Failed>(&state)) {
    didLog("错误：" + failed->reason);
    showToast(QString::fromStdString(failed->reason));
  }
}

void ClientViewModel::didReceiveVideoFormat(const VideoFormat& format) {
  setVideoFormat({static_cast<int>(format.width), static_cast<int>(format.height)},
                 QString::fromStdString(format.codecLabel()));
}

void ClientViewModel::didDecodeFrame(const PixelBufferRef& picture, std::int64_t) {
  frameSink_.enqueue(picture);
}

void ClientViewModel::didUpdateStats(const ClientStats& stats) {
  publish(stats_, StatsText(stats), &ClientViewModel::statsChanged);
}

void ClientViewModel::didUpdateDisplays(const std::vector<DisplayInfo>& displays,
                                        std::optional<std::uint32_t> activeDisplayID) {
  displays_ = displays;
  activeDisplayID_ = activeDisplayID;
  Q_EMIT displaysChanged();
}

void ClientViewModel::didLog(const std::string& line) {
  appendLog(QString::fromStdString(line));
}

void ClientViewModel::didReceiveHostInfo(const std::string& hostName, bool audioEnabled, bool) {
  hostName_ = QString::fromStdString(hostName);
  hostAudioEnabled_ = audioEnabled;
  Q_EMIT hostInfoChanged();
}

void ClientViewModel::didUpdateTransfer(const TransferProgress& progress) {
  upsertTransfer(progress);
}

void ClientViewModel::didReceiveClipboard(const std::string&) {
  showToast("已同步主机剪贴板");
}

void ClientViewModel::didReceiveNotice(const std::string& notice) {
  didLog("主机提示：" + notice);
  showToast(QString::fromStdString(notice));
}

}  // namespace qel
