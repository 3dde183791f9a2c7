#include "RemoteCore/Host/HostClientSession.h"

#include "RemoteCore/Media/Permissions.h"
#include "RemoteCore/Transfer/ClipboardMessage.h"
#include "RemoteCore/Transport/MessageConnection.h"
#include "RemoteCore/Wire/Payloads.h"

namespace qel {

HostClientSession::HostClientSession(const HostContext& context, const Controller& controller,
                                     const std::shared_ptr<TCPConnection>& connection,
                                     const HostSockets& sockets, std::shared_ptr<FileExchange> files)
    : connection(connection),
      context_(context),
      name_(controller.name),
      stream_(std::make_shared<DisplayStream>(context, controller, sockets, connection)),
      fileChannel_(std::make_shared<HostFileChannel>(context, controller, std::move(files))) {}

void HostClientSession::begin(bool clipboardEnabled, Requests requests) {
  requests_ = std::move(requests);
  stream_->onNotice = weakly(this, [this](const std::string& text) { sendNotice(text); });
  stream_->onRecoveryDue = requests_.shareAgain;
  fileChannel_->onClipboard = weakly(this, [this](ByteSpan payload) { handleClipboardMessage(payload); });

  if (!Permissions::hasAccessibility())
    sendNotice("主机未开启“辅助功能”权限，画面可正常查看，但鼠标键盘无法控制");

  setClipboardEnabled(clipboardEnabled);
  clipboard_->onLocalContent =
      postingTo(context_.controlQueue,
                weakly(this, [this](const ClipboardContent& content) { sendClipboard(content); }));
  clipboard_->start();
}

void HostClientSession::end(const std::optional<std::string>& farewell) {
  // The kick must be on its way before the controller can notice anything else, or it would reconnect.
  if (farewell) {
    send(MessageType::notice, NoticePayload::encode(*farewell));
    send(MessageType::kicked);
  }
  releaseInput();
  fileChannel_->close();
  clipboard_->stop();
  stream_->stop();
  farewell ? connection->closeWhenDrained() : connection->close();
}

void HostClientSession::handleAuthenticatedMessage(const Message& message) {
  if (message.type == MessageType::hello || message.type == MessageType::authResponse) return;
  lastActivityAt_ = Clock::now();
  context_.reporter->pace(connection);

  switch (message.type) {
    case MessageType::ping:
      if (message.payload.size() == PingPayload::size) send(MessageType::pong, message.payload);
      stream_->handlePing();
      break;
    case MessageType::input: handleInput(message.payload); break;
    case MessageType::selectDisplay:
      if (const auto id = DisplayIDPayload::decode(message.payload)) requests_.selectDisplay(*id);
      break;
    case MessageType::requestIDR: stream_->handleKeyframeRequest(); break;
    case MessageType::clipboard: handleClipboardMessage(message.payload); break;
    case MessageType::videoReady:
      stream_->handleVideoReady();
      context_.log("控制端已准备好接收画面");
      break;
    default: break;
  }
}

void HostClientSession::share(const DisplayInfo& display, const HostSettings& settings) {
  stream_->stop();
  aimInput(display.id);
  send(MessageType::activeDisplay, DisplayIDPayload::encode(display.id));
  stream_->start(display, settings);
}

void HostClientSession::followDisplay(std::uint32_t displayID) {
  if (injector_) injector_->follow(displayID);
}

void HostClientSession::send(MessageType type, ByteSpan payload) {
  sendMessage(*connection, type, payload);
}

void HostClientSession::sendNotice(const std::string& text) {
  context_.log(text);
  send(MessageType::notice, NoticePayload::encode(text));
}

void HostClientSession::sendClipboard(const ClipboardContent& content) {
  if (!clipboard_->isEnabled()) return;
  auto framed = frameClipboard(content, context_.logger());
  if (!framed) return;
  // On the control connection a large image would hold up the pongs.
  const auto fileConnection = fileChannel_->openConnection();
  (fileConnection ? fileConnection : connection)->send(std::move(*framed));
}

void HostClientSession::describe(HostStats& stats) const {
  stats.clientName = name_;
  stream_->describe(stats);
}

void HostClientSession::handleInput(ByteSpan payload) {
  if (!injector_ || payload.size() > RemoteInputEvent::maxPayloadSize) return;
  if (const auto event = RemoteInputEvent::decode(payload)) injector_->handle(*event);
}

void HostClientSession::handleClipboardMessage(ByteSpan payload) {
  if (!clipboard_->isEnabled()) return;
  auto content = ClipboardPayload::decode(payload);
  if (!content) return;
  const auto summary = clipboardSummary(*content);
  clipboard_->apply(std::move(*content));
  context_.log("已同步控制端剪贴板" + summary);
  context_.reporter->notify(&HostServiceDelegate::didReceiveClipboard, summary);
}

void HostClientSession::aimInput(std::uint32_t displayID) {
  if (injector_) return injector_->reset(displayID);
  injector_ = InputInjector::create(displayID);
  injector_->setOnSecureInputBlocked(
      postingTo(context_.controlQueue, weakly(this, [this] {
                  if (std::exchange(secureInputNotified_, true)) return;
                  sendNotice("主机开启了安全输入（密码/安全输入框），键盘输入已暂停；鼠标仍可用。");
                })));
}

void HostClientSession::releaseInput() {
  if (!injector_) return;
  injector_->releaseAll();
  context_.windDownQueue.post([injector = std::move(injector_)] { injector->waitUntilIdle(1min); });
}

}  // namespace qel
