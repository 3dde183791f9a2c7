#include "RemoteCore/Host/HostService.h"

#include <fmt/format.h>

#include <future>

#include "Platform/Displays.h"
#include "Platform/ScreenCapture.h"
#include "RemoteCore/Host/ControlAdmission.h"
#include "RemoteCore/Host/HostClientSession.h"
#include "RemoteCore/Transport/SocketError.h"

namespace qel {
namespace {

std::shared_ptr<FileExchange> makeFileExchange(const HostContext& context) {
  const auto& reporter = context.reporter;
  return FileExchange::create({
      .log = context.logger(),
      .logToDelegate = [reporter](const auto& line) { reporter->notify(&HostServiceDelegate::didLog, line); },
      .progress =
          [reporter](const auto& step) { reporter->notify(&HostServiceDelegate::didUpdateTransfer, step); },
      .logsSizes = true,
  });
}

bool changesPipeline(const HostSettings& before, HostSettings after) {
  after.clipboardEnabled = before.clipboardEnabled;
  after.allowIncomingFiles = before.allowIncomingFiles;
  return after != before;
}

std::optional<std::uint32_t> mainDisplayID(const std::vector<DisplayInfo>& displays) {
  const auto main = std::ranges::find_if(displays, &DisplayInfo::isMain);
  return main == displays.end() ? std::nullopt : std::optional(main->id);
}

std::optional<std::pair<std::int64_t, std::int64_t>> pixelSizeOf(const DisplayInfo* display) {
  if (!display) return std::nullopt;
  return std::pair(display->pixelWidth, display->pixelHeight);
}

}  // namespace

/// What exists only between a start and a stop.
struct HostService::Run {
  std::shared_ptr<ControlAdmission> admission;
  HostSockets sockets;
  MonitorWatch screenObserver;
  QueueSource statsTimer;
  std::shared_ptr<void> captureStandBy = ScreenCapture::standBy();
  KeepAwake waitingActivity{"QEL Zevi 正在等待控制端连接"};
};

template <class Function>
auto HostService::onControlQueue(Function work) {
  return postingTo(context_.controlQueue, weakly(this, std::move(work)));
}

void HostService::post(Work work) {
  context_.controlQueue.post(weakly(this, std::move(work)));
}

// Life and operations

std::shared_ptr<HostService> HostService::create(const HostSettings& settings, const HostTimeouts& timeouts) {
  return std::shared_ptr<HostService>(new HostService(settings, timeouts));
}

HostService::HostService(const HostSettings& settings, const HostTimeouts& timeouts)
    : context_{.timeouts = timeouts}, files_(makeFileExchange(context_)), settings_(settings) {
  files_->allowsIncomingFiles = settings.allowIncomingFiles;
}

HostService::~HostService() {
  setDelegate({});
  context_.controlQueue.wait([this] { shutDown(); });
}

void HostService::setDelegate(std::weak_ptr<HostServiceDelegate> delegate) {
  context_.reporter->setDelegate(std::move(delegate));
}

void HostService::start() {
  auto displays = DisplayInfo::queryAll();
  context_.controlQueue.wait([&] { listen(std::move(displays)); });
}

void HostService::stop() {
  post([this] { shutDown(); });
}

bool HostService::stopAndWait(Duration limit) {
  const auto deadline = Clock::now() + limit;
  const auto inputReleased = std::make_shared<std::promise<void>>();
  const auto done = inputReleased->get_future();
  post([this, inputReleased] {
    shutDown();
    context_.windDownQueue.post([inputReleased] { inputReleased->set_value(); });
  });
  return done.wait_until(deadline) == std::future_status::ready &&
         files_->waitUntilIdle(deadline - Clock::now());
}

void HostService::disconnectClient(const std::string& reason) {
  post([this, reason] { releaseController(reason, /*tellsController=*/true); });
}

void HostService::update(const HostSettings& settings) {
  post([this, settings] { apply(settings); });
}

void HostService::refreshDisplays() {
  // Listing them on one thread keeps two refreshes in order.
  auto refresh = [deliver = onControlQueue([this](auto displays) { applyDisplays(std::move(displays)); })] {
    deliver(DisplayInfo::queryAll());
  };
  mainQueue().isCurrent() ? refresh() : mainQueue().post(refresh);
}

void HostService::selectDisplay(std::uint32_t displayID) {
  post([this, displayID] {
    if (findDisplay(displayID)) share(displayID);
  });
}

void HostService::restartCapture() {
  post([this] {
    if (!session_) return;
    context_.log("权限状态已变化，正在重启画面采集");
    share(currentDisplayID_ ? currentDisplayID_ : mainDisplayID(displays_));
  });
}

void HostService::sendClipboardContent(ClipboardContent content) {
  post([this, content = std::move(content)] {
    if (session_) session_->sendClipboard(content);
  });
}

void HostService::sendFile(const std::filesystem::path& url, std::function<void(bool)> completion) {
  post([this, url, completion = std::move(completion)] {
    const bool accepted = files_->sendFile(url);
    if (!accepted) {
      context_.log("文件通道未就绪，请确认控制端已连接");
      context_.reporter->notify(&HostServiceDelegate::didLog, "文件通道未就绪");
    }
    if (completion) postingTo(mainQueue(), completion)(accepted);
  });
}

void HostService::cancelTransfer(std::uint32_t id) {
  post([this, id] { files_->cancelTransfer(id); });
}

HostService::RegeneratedPassword HostService::regeneratePassword() {
  return context_.controlQueue.wait([this] {
    code_.regenerate();
    warnIfCodeIsUnstored();
    return RegeneratedPassword{.password = code_.password, .stored = !code_.isUnstored};
  });
}

std::string HostService::currentPassword() const {
  return context_.controlQueue.wait([this] { return code_.password; });
}

bool HostService::rotatedLegacyCode() const {
  return context_.controlQueue.wait([this] { return code_.rotatedLegacyCode; });
}

HostState HostService::state() const {
  return context_.controlQueue.wait([this] { return state_; });
}

HostSettings HostService::settingsSnapshot() const {
  return context_.controlQueue.wait([this] { return settings_; });
}

std::vector<DisplayInfo> HostService::displays() const {
  return context_.controlQueue.wait([this] { return displays_; });
}

std::vector<std::string> HostService::localAddresses() {
  return UDPChannel::localIPv4Addresses();
}

// Running

void HostService::listen(std::vector<DisplayInfo> displays) {
  if (run_) return;
  setState(hostState::Starting{});
  storeDisplays(std::move(displays));
  try {
    run_ = openRun();
  } catch (const SocketError& error) {
    setState(hostState::Failed{error.what()});
    throw;
  }
  setState(hostState::Waiting{});
  context_.log(fmt::format("主机已就绪，控制端口 {}，视频端口 {}", controlPort, videoPort));
  warnIfCodeIsUnstored();
  PicturePipeline::warmUp(settings_);
}

std::unique_ptr<HostService::Run> HostService::openRun() {
  const auto onAccepted = [this](const Connection& from, HostHandshake::Accepted accepted) {
    authenticate(from, std::move(accepted));
  };
  const auto onMessage = [this](const Connection& from, const Message& message) {
    if (isActive(from)) session_->handleAuthenticatedMessage(message);
  };
  const auto onClose = [this](const Connection& closed, const TCPConnection::CloseReason& reason) {
    if (isActive(closed)) releaseController(reason);
  };
  const ControlAdmission::Callbacks callbacks{.password = [this] { return code_.password; },
                                              .onAccepted = weakly(this, onAccepted),
                                              .onMessage = weakly(this, onMessage),
                                              .onClose = weakly(this, onClose)};
  const auto acceptControl = [this](const Connection& connection) {
    run_ ? run_->admission->admit(connection) : connection->close();
  };
  return std::unique_ptr<Run>(new Run{
      .admission = std::make_shared<ControlAdmission>(context_, callbacks),
      .sockets{onControlQueue(acceptControl), onControlQueue([this](const auto& file) { acceptFile(file); })},
      .screenObserver = MonitorWatch(weakly(this, [this] { refreshDisplays(); })),
      .statsTimer = context_.controlQueue.repeat(1s, weakly(this, [this] { tick(); })),
  });
}

void HostService::shutDown() {
  if (!run_) return;
  endSession();
  run_->admission->closePending();
  run_.reset();
  currentDisplayID_.reset();
  setState(hostState::Stopped{});
  context_.log("主机已停止");
}

void HostService::tick() {
  if (session_ && session_->silence(Clock::now()) > context_.timeouts.heartbeat) {
    context_.log("控制端心跳超时，已自动释放连接");
    releaseController("心跳超时");
  }
  HostStats stats{.captureFPS = static_cast<double>(context_.tally->capturedFrames.readAndReset()),
                  .sentMbps = megabits(context_.tally->sentBytes.readAndReset()),
                  .droppedFrames = static_cast<std::int64_t>(context_.tally->droppedFrames.read())};
  if (session_) session_->describe(stats);
  if (const auto* shared = findDisplay(currentDisplayID_)) stats.displayName = shared->name;
  context_.reporter->notify(&HostServiceDelegate::didUpdateStats, stats);
}

void HostService::setState(HostState state) {
  state_ = std::move(state);
  context_.reporter->notify(&HostServiceDelegate::didChangeState, state_);
}

void HostService::warnIfCodeIsUnstored() {
  if (code_.isUnstored) context_.log("连接码未能存入钥匙串，仅在本次运行中有效");
}

// The controller

void HostService::acceptFile(const Connection& connection) {
  context_.log("文件端口收到连接 " + connection->peerHost);
  session_ ? session_->admitFileConnection(connection) : connection->close();
}

void HostService::authenticate(const Connection& connection, HostHandshake::Accepted accepted) {
  auto& [controller, acceptance] = accepted;
  endSession("当前连接已被新设备（" + controller.name + "）接管");
  session_ = std::make_shared<HostClientSession>(context_, controller, connection, run_->sockets, files_);

  acceptance.audioEnabled = settings_.audioEnabled;
  acceptance.clipboardEnabled = settings_.clipboardEnabled;
  acceptance.displays = displays_;
  session_->send(MessageType::authResult, acceptance.encode());
  setState(hostState::Connected{controller.name});
  context_.log("控制端 " + controller.name + " 已连接");

  const auto selectDisplay = [this](std::uint32_t displayID) {
    if (!findDisplay(displayID)) return;
    context_.log(fmt::format("切换到显示器 {}", displayID));
    share(displayID);
  };
  session_->begin(settings_.clipboardEnabled,
                  {.selectDisplay = weakly(this, selectDisplay),
                   .shareAgain = weakly(this, [this] { share(currentDisplayID_); })});
  share(settings_.preferredDisplayID);
}

bool HostService::isActive(const Connection& connection) const {
  return session_ && session_->connection == connection;
}

void HostService::endSession(const std::optional<std::string>& farewell) {
  if (session_) std::exchange(session_, nullptr)->end(farewell);
}

void HostService::releaseController(const std::optional<std::string>& reason, bool tellsController) {
  if (!session_) return;
  endSession(tellsController ? reason : std::nullopt);
  setState(hostState::Waiting{});
  context_.log(reason ? "控制端已断开：" + *reason : "控制端已断开");
}

// Settings and displays

void HostService::apply(const HostSettings& settings) {
  const auto before = std::exchange(settings_, settings);
  files_->allowsIncomingFiles = settings.allowIncomingFiles;
  if (!session_) return;
  session_->setClipboardEnabled(settings.clipboardEnabled);
  if (settings.audioEnabled != before.audioEnabled) {
    session_->send(MessageType::audioConfig, AudioConfigPayload::encode(settings.audioEnabled));
  }
  if (changesPipeline(before, settings)) {
    share(settings.preferredDisplayID ? settings.preferredDisplayID : currentDisplayID_);
  }
}

void HostService::storeDisplays(std::vector<DisplayInfo> displays) {
  displays_ = std::move(displays);
  context_.reporter->notify(&HostServiceDelegate::didUpdateDisplays, displays_);
}

void HostService::applyDisplays(std::vector<DisplayInfo> displays) {
  const auto sizeBefore = pixelSizeOf(findDisplay(currentDisplayID_));
  storeDisplays(std::move(displays));
  if (displays_.empty() || !session_) return;
  session_->send(MessageType::displayList, DisplayInfo::encodeList(displays_));

  const auto* shared = findDisplay(currentDisplayID_);
  if (!shared) {
    if (currentDisplayID_) session_->sendNotice("共享的显示器已断开，已自动切换到其他显示器");
    share(mainDisplayID(displays_));
  } else if (pixelSizeOf(shared) != sizeBefore) {
    share(shared->id);
  } else {
    session_->followDisplay(shared->id);
  }
}

const DisplayInfo* HostService::findDisplay(std::optional<std::uint32_t> displayID) const {
  return displayID ? DisplayInfo::find(displays_, *displayID) : nullptr;
}

void HostService::share(std::optional<std::uint32_t> displayID) {
  if (!session_ || displays_.empty()) return;
  const auto* wanted = findDisplay(displayID);
  const auto& display = wanted ? *wanted : displays_.front();
  currentDisplayID_ = settings_.preferredDisplayID = display.id;
  session_->share(display, settings_);
}

}  // namespace qel
