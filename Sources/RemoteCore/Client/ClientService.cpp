/*
 * Runs one connection at a time as a state machine on the control queue. Calls that change its
 * state are posted there, and getters of that state wait there for an answer, so the fields need
 * no lock. `connect` stores the target, and `beginConnection` makes a session whose events come
 * back to `setState`, `host_` and `fail`. A failure worth retrying leads through
 * `scheduleReconnect` to `beginConnection` again, until `stop` cancels the timer and ends the
 * session.
 */
#include "RemoteCore/Client/ClientService.h"

#include <fmt/format.h>

#include <algorithm>
#include <future>

#include "RemoteCore/Client/ClientSession.h"
#include "RemoteCore/Transport/SocketError.h"

namespace qel {
namespace {

using Delegate = ClientServiceDelegate;

// The callbacks hold the reporter and not the service, so the file exchange, which the service
// owns, does not own the service in turn.
FileExchange::Reports reportsTo(const std::shared_ptr<ClientReporter>& reporter) {
  return {
      .log = [reporter](const auto& line) { reporter->log(line); },
      .logToDelegate = [reporter](const auto& line) { reporter->notify(&Delegate::didLog, line); },
      .progress = [reporter](const auto& record) { reporter->notify(&Delegate::didUpdateTransfer, record); }};
}

}  // namespace

std::shared_ptr<ClientService> ClientService::create(const ClientTimeouts& timeouts) {
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<ClientService>(new ClientService(timeouts));
}

ClientService::ClientService(const ClientTimeouts& timeouts)
    : context_{timeouts},
      localName_(peerName()),
      files_(FileExchange::create(reportsTo(context_.reporter))) {}

void ClientService::setDelegate(std::weak_ptr<ClientServiceDelegate> delegate) {
  context_.reporter->setDelegate(std::move(delegate));
}

void ClientService::connect(const std::string& host, const std::string& password, std::uint16_t controlPort,
                            std::uint16_t filePort, std::optional<bool> autoReconnect) {
  onControlQueue([=, this] {
    // `fail` leaves no session, so a call made while a retry is waiting goes ahead, and
    // `beginConnection` cancels that retry.
    if (session_) return;
    target_ = {host, password, controlPort, filePort};
    autoReconnectEnabled_ = autoReconnect.value_or(autoReconnectEnabled_);
    // Starts a new count of retries, and forgets that an earlier connection succeeded.
    reconnectPolicy_ = {};
    beginConnection();
  });
}

void ClientService::disconnect() {
  onControlQueue([this] { stop("已断开连接"); });
}

bool ClientService::disconnectAndWait(Duration limit) {
  disconnect();
  return waitUntilDisconnected(limit);
}

// Posts a marker behind the work already queued, so an earlier `stop` has run once the marker has.
// The file exchange gets what is left of the time: with a limit of 3 s and 1 s spent on the queue,
// 2 s. Called on the control queue itself, this would hold up its own marker until the limit
// passed.
bool ClientService::waitUntilDisconnected(Duration limit) {
  const auto deadline = Clock::now() + limit;
  // Shared with the queue, which may set it after a wait that timed out has returned.
  const auto disconnected = std::make_shared<std::promise<void>>();
  const auto future = disconnected->get_future();
  context_.controlQueue.post([disconnected] { disconnected->set_value(); });
  return future.wait_until(deadline) == std::future_status::ready &&
         files_->waitUntilIdle(deadline - Clock::now());
}

// Switching off turns a failed service idle, with any waiting retry cancelled, and ends a try
// under way if a connection had succeeded before. A first try still in progress goes on, as does a
// live connection.
void ClientService::setAutoReconnect(bool enabled) {
  onControlQueue([this, enabled] {
    autoReconnectEnabled_ = enabled;
    if (enabled || std::holds_alternative<clientState::Connected>(state_)) return;
    if (std::holds_alternative<clientState::Failed>(state_)) {
      stop("已关闭自动重连");
    } else if (session_ && reconnectPolicy_.wasConnected()) {
      stop("已停止自动重连");
    }
  });
}

void ClientService::send(const RemoteInputEvent& event) {
  onControlQueue([this, event] {
    if (session_) session_->send(event);
  });
}

void ClientService::selectDisplay(std::uint32_t displayID) {
  onControlQueue([this, displayID] {
    if (session_) session_->selectDisplay(displayID);
  });
}

void ClientService::sendFile(const std::filesystem::path& url, std::function<void(bool)> completion) {
  onControlQueue([this, url, completion] {
    const bool isAccepted = isFileChannelReady() && files_->sendFile(url);
    // Tells whether the file was accepted for sending, not whether it has arrived.
    if (completion) mainQueue().post(std::bind(completion, isAccepted));
  });
}

void ClientService::cancelTransfer(std::uint32_t id) {
  onControlQueue([this, id] { files_->cancelTransfer(id); });
}

void ClientService::setClipboardEnabled(bool enabled) {
  changePreferences([enabled](auto& preferences) { preferences.clipboardEnabled = enabled; });
}

void ClientService::setMuted(bool muted) {
  changePreferences([muted](auto& preferences) { preferences.isMuted = muted; });
}

// Keeps the volume between 0 and 1: 1.5 becomes 1, and -0.2 becomes 0.
void ClientService::setVolume(double volume) {
  // Written so that a value that is not a number becomes 0.
  const auto clamped = static_cast<float>(volume > 0 ? std::min(volume, 1.0) : 0);
  changePreferences([clamped](auto& preferences) { preferences.volume = clamped; });
}

// Waits behind work posted earlier, so a thread that has just called `connect` sees the effect of
// that call. The other getters that wait do the same.
ClientState ClientService::state() const {
  return context_.controlQueue.wait([this] { return state_; });
}

std::string ClientService::hostName() const {
  return context_.controlQueue.wait([this] { return host_.name; });
}

std::vector<DisplayInfo> ClientService::displays() const {
  return context_.controlQueue.wait(
      [this] { return session_ ? session_->displays() : std::vector<DisplayInfo>(); });
}

std::optional<std::uint32_t> ClientService::activeDisplayID() const {
  return context_.controlQueue.wait([this] { return session_ ? session_->activeDisplayID() : std::nullopt; });
}

std::optional<VideoFormat> ClientService::videoFormat() const {
  return context_.controlQueue.wait([this] { return session_ ? session_->videoFormat() : std::nullopt; });
}

bool ClientService::hostAudioEnabled() const {
  return context_.controlQueue.wait([this] { return host_.audioEnabled; });
}

bool ClientService::hostClipboardEnabled() const {
  return context_.controlQueue.wait([this] { return host_.clipboardEnabled; });
}

bool ClientService::autoReconnectEnabled() const {
  return context_.controlQueue.wait([this] { return autoReconnectEnabled_; });
}

bool ClientService::isMuted() const {
  return context_.controlQueue.wait([this] { return preferences_.isMuted; });
}

bool ClientService::isFileChannelReady() const {
  return context_.controlQueue.wait([this] { return session_ && session_->isFileChannelReady(); });
}

void ClientService::onControlQueue(Work work) {
  context_.controlQueue.post(weakly(this, std::move(work)));
}

void ClientService::beginConnection() {
  reconnectTimer_.cancel();
  setState(clientState::Connecting{});
  context_.reporter->log(fmt::format("正在连接 {}:{}", target_.host, target_.controlPort));
  ClientSession::Events events{.onProgress = weakly(this, [this](const auto& state) { setState(state); }),
                               .onHostInfo = weakly(this, [this](const auto& host) { host_ = host; }),
                               .onFailed = weakly(this, [this](const auto& failure) { fail(failure); })};
  try {
    // If this throws, `session_` stays null, and `fail` has no session to end.
    session_ = std::make_shared<ClientSession>(context_, target_, files_, std::move(events));
  } catch (const SocketError& error) {
    return fail({.reason = error.what(), .isWorthRetrying = true});
  }
  // Comes before `start`, so that the session starts out with the user's choices.
  session_->apply(preferences_);
  session_->start(localName_);
}

// The session goes first, since `connect` and a later retry both count on `session_` being null.
void ClientService::fail(const ConnectionFailure& failure) {
  endSession();
  setState(clientState::Failed{failure.reason});
  context_.reporter->log(failure.reason);
  if (failure.isWorthRetrying && autoReconnectEnabled_) scheduleReconnect();
}

void ClientService::scheduleReconnect() {
  const auto retry = reconnectPolicy_.nextRetry();
  context_.reporter->log(
      fmt::format("将在 {} 秒后自动重连（第 {} 次，持续重试）", retry.delaySeconds, retry.number));
  // The unit scales the wait but not the log line: a delay of 4 with a unit of 10 ms waits 40 ms,
  // and the log still says 4 seconds.
  reconnectTimer_ = context_.controlQueue.postAfter(retry.delaySeconds * context_.timeouts.backOffUnit,
                                                    weakly(this, [this] { beginConnection(); }));
}

// Does the same whether a session is live, a retry is waiting or nothing is going on, so the
// delegate may hear of the idle state twice in a row.
void ClientService::stop(const std::string& logLine) {
  reconnectTimer_.cancel();
  endSession();
  setState(clientState::Idle{});
  context_.reporter->log(logLine);
}

void ClientService::endSession() {
  // `session_` is already null while `end` runs, so anything reached from there finds no session.
  if (session_) std::exchange(session_, nullptr)->end();
}

void ClientService::setState(const ClientState& state) {
  state_ = state;
  // Lets `setAutoReconnect` tell a try that follows a lost connection from a first one.
  if (std::holds_alternative<clientState::Connected>(state)) reconnectPolicy_.noteConnected();
  context_.reporter->notify(&Delegate::didChangeState, state);
}

void ClientService::changePreferences(std::function<void(ClientPreferences&)> change) {
  onControlQueue([this, change] {
    change(preferences_);
    // Without a session the change is only stored, and `beginConnection` hands it to the next one.
    if (session_) session_->apply(preferences_);
  });
}

}  // namespace qel
