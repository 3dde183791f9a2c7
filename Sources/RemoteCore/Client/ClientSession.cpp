#include "RemoteCore/Client/ClientSession.h"

#include "RemoteCore/Transfer/ClipboardMessage.h"

namespace qel {

ClientSession::ClientSession(ClientContext context, ClientTarget target, std::shared_ptr<FileExchange> files,
                             Events events)
    : context_(std::move(context)),
      target_(std::move(target)),
      files_(std::move(files)),
      events_(std::move(events)),
      video_(std::make_shared<VideoReceiver>(context_)),
      audio_(std::make_shared<AudioReceiver>(context_.audioQueue)) {}

void ClientSession::start(const std::string& localName) {
  control_ = std::make_shared<ControlConnection>(
      context_, target_,
      ControlConnection::Events{
          .onChallenged = weakly(this, [this](const auto& hostName) { challenged(hostName); }),
          .onAccepted = weakly(this, [this](const auto& acceptance) { accepted(acceptance); }),
          .onMessage = weakly(this, [this](const auto& message) { handle(message); }),
          // If the screen changed meanwhile and has gone still, no later frame would reveal the loss.
          .onResumed = weakly(this, [this] { video_->wantKeyframe(); }),
          .onFailed = events_.onFailed});
  control_->open({.name = localName, .videoPort = video_->port(), .audioPort = audio_->port()});
}

void ClientSession::end() {
  video_->stopPictures();
  clipboard_.reset();
  fileChannel_.reset();
  control_.reset();
}

void ClientSession::apply(const ClientPreferences& preferences) {
  audio_->setLoudness(preferences.isMuted, preferences.volume);
  wantsClipboard_ = preferences.clipboardEnabled;
  if (clipboard_) clipboard_->setEnabled(syncsClipboard());
}

void ClientSession::send(const RemoteInputEvent& event) {
  control_->send(MessageType::input, event.encode());
}

void ClientSession::selectDisplay(std::uint32_t displayID) {
  if (!DisplayInfo::find(*displays_, displayID)) return;
  activeDisplayID_ = displayID;
  control_->send(MessageType::selectDisplay, DisplayIDPayload::encode(displayID));
  reportDisplays();
}

void ClientSession::challenged(const std::string& hostName) {
  host_.name = hostName;
  events_.onHostInfo(host_);
  events_.onProgress(clientState::Authenticating{});
}

void ClientSession::accepted(const AuthAcceptance& acceptance) {
  host_ = {acceptance.hostName, acceptance.audioEnabled, acceptance.clipboardEnabled};
  displays_ = std::make_shared<Displays::element_type>(acceptance.displays);
  if (!displays_->empty()) activeDisplayID_ = displays_->front().id;
  video_->start(acceptance.streams->videoToken, control_->socket());
  audio_->start(acceptance.streams->audioToken, host_.audioEnabled);
  events_.onProgress(clientState::Connected{});

  startClipboard();
  openFileChannel(acceptance.streams->fileToken);
  statsTimer_ = context_.controlQueue.repeat(context_.timeouts.tick, weakly(this, [this] { reportStats(); }));
  context_.reporter->log("已连接到 " + host_.name);
  reportHostInfo();
  reportDisplays();
}

void ClientSession::startClipboard() {
  clipboard_ = std::make_shared<ClipboardSync>();
  clipboard_->setEnabled(syncsClipboard());
  clipboard_->onLocalContent =
      postingTo(context_.controlQueue, weakly(this, [this](const auto& content) { sendClipboard(content); }));
  clipboard_->start();
}

void ClientSession::openFileChannel(std::uint64_t token) {
  fileChannel_ = std::make_shared<ClientFileChannel>(
      context_, target_, token, files_, weakly(this, [this](ByteSpan payload) { handleClipboard(payload); }));
  fileChannel_->open();
}

void ClientSession::handle(const Message& message) {
  switch (message.type) {
    case MessageType::displayList: return handleDisplayList(message.payload);
    case MessageType::activeDisplay: return handleActiveDisplay(message.payload);
    case MessageType::notice: return handleNotice(message.payload);
    case MessageType::videoFormat: return handleVideoFormat(message.payload);
    case MessageType::audioConfig: return handleAudioConfig(message.payload);
    case MessageType::clipboard: return handleClipboard(message.payload);
    case MessageType::kicked: return events_.onFailed({"当前连接已被其他设备接管"});
    default: return;
  }
}

void ClientSession::handleDisplayList(ByteSpan payload) {
  // As much as an acceptance may carry. Copies of a larger one could fill the main queue.
  constexpr std::size_t maxListSize = 65'536;
  if (payload.size() > maxListSize) return;
  auto displays = DisplayInfo::decodeList(payload);
  if (displays.empty()) return;
  displays_ = std::make_shared<Displays::element_type>(std::move(displays));
  reportDisplays();
}

void ClientSession::handleActiveDisplay(ByteSpan payload) {
  const auto displayID = DisplayIDPayload::decode(payload);
  if (!displayID) return;
  activeDisplayID_ = displayID;
  reportDisplays();
}

void ClientSession::handleNotice(ByteSpan payload) {
  const auto notice = NoticePayload::decode(payload);
  if (!notice) return;
  context_.reporter->log("主机提示：" + *notice);
  context_.reporter->notify(&ClientServiceDelegate::didReceiveNotice, *notice);
}

void ClientSession::handleVideoFormat(ByteSpan payload) {
  const auto format = VideoFormat::decodePayload(payload);
  if (!format) return;
  videoFormat_ = format;
  video_->setFormat(*format);
}

void ClientSession::handleAudioConfig(ByteSpan payload) {
  const auto isEnabled = AudioConfigPayload::decode(payload);
  if (!isEnabled) return;
  host_.audioEnabled = *isEnabled;
  audio_->setEnabled(*isEnabled);
  reportHostInfo();
}

void ClientSession::handleClipboard(ByteSpan payload) {
  auto content = syncsClipboard() ? ClipboardPayload::decode(payload) : std::nullopt;
  if (!content) return;
  const auto summary = clipboardSummary(*content);
  clipboard_->apply(std::move(*content));
  context_.reporter->log("已同步主机剪贴板" + summary);
  context_.reporter->notify(&ClientServiceDelegate::didReceiveClipboard, summary);
}

void ClientSession::sendClipboard(const ClipboardContent& content) {
  if (!syncsClipboard()) return;
  auto frame = frameClipboard(content, [this](const std::string& line) { context_.reporter->log(line); });
  if (!frame) return;
  // A large image on the control connection would hold up input.
  const auto fileSocket = readyFileSocket();
  (fileSocket ? fileSocket : control_->socket())->send(std::move(*frame));
}

std::shared_ptr<TCPConnection> ClientSession::readyFileSocket() const {
  return fileChannel_ ? fileChannel_->readySocket() : nullptr;
}

void ClientSession::reportHostInfo() {
  events_.onHostInfo(host_);
  context_.reporter->notify(&ClientServiceDelegate::didReceiveHostInfo, host_.name, host_.audioEnabled,
                            host_.clipboardEnabled);
}

void ClientSession::reportDisplays() {
  context_.reporter->post([displays = displays_, active = activeDisplayID_](ClientServiceDelegate& delegate) {
    delegate.didUpdateDisplays(*displays, active);
  });
}

void ClientSession::reportStats() {
  ClientStats stats{.rttMs = control_->rttMs()};
  video_->takeStats(stats);
  audio_->takeStats(stats);
  if (videoFormat_) {
    stats.width = videoFormat_->width;
    stats.height = videoFormat_->height;
    stats.codec = videoFormat_->codecLabel();
  }
  context_.reporter->notify(&ClientServiceDelegate::didUpdateStats, stats);
}

}  // namespace qel
