#pragma once

#include "Platform/KeepAwake.h"
#include "RemoteCore/Host/DisplayStream.h"
#include "RemoteCore/Host/HostFileChannel.h"
#include "RemoteCore/Input/InputInjector.h"
#include "RemoteCore/Transfer/ClipboardSync.h"

namespace qel {

/// The controller in charge, and everything that lasts exactly as long as its connection. Control queue only;
/// call `end` before dropping it.
class HostClientSession : public std::enable_shared_from_this<HostClientSession> {
 public:
  /// What only the service can decide, since it has the displays and the settings.
  struct Requests {
    std::function<void(std::uint32_t displayID)> selectDisplay;
    Work shareAgain;
  };

  HostClientSession(const HostContext& context, const Controller& controller,
                    const std::shared_ptr<TCPConnection>& connection, const HostSockets& sockets,
                    std::shared_ptr<FileExchange> files);

  void begin(bool clipboardEnabled, Requests requests);
  /// Releases held input, deletes partial files and closes the connections. With a farewell the controller is
  /// told why, and not to come back by itself.
  void end(const std::optional<std::string>& farewell = std::nullopt);

  void handleAuthenticatedMessage(const Message& message);
  void admitFileConnection(const std::shared_ptr<TCPConnection>& candidate) {
    fileChannel_->admit(candidate);
  }

  /// Aims picture, sound and input at a display, in place of whatever was shared.
  void share(const DisplayInfo& display, const HostSettings& settings);
  /// The shared display may have a new place on the desktop.
  void followDisplay(std::uint32_t displayID);
  void setClipboardEnabled(bool enabled) { clipboard_->setEnabled(enabled); }

  void send(MessageType type, ByteSpan payload = {});
  /// To the log and to the controller's user.
  void sendNotice(const std::string& text);
  void sendClipboard(const ClipboardContent& content);

  Duration silence(Instant now) const { return now - lastActivityAt_; }
  void describe(HostStats& stats) const;

  const std::shared_ptr<TCPConnection> connection;

 private:
  void handleInput(ByteSpan payload);
  void handleClipboardMessage(ByteSpan payload);
  void aimInput(std::uint32_t displayID);
  void releaseInput();

  const HostContext context_;
  const std::string name_;
  const std::shared_ptr<DisplayStream> stream_;
  const std::shared_ptr<HostFileChannel> fileChannel_;
  const std::shared_ptr<ClipboardSync> clipboard_ =
      std::make_shared<ClipboardSync>(ClipboardSync::resolvedPasteboard(), context_.timeouts.clipboardPoll);
  const KeepAwake userActivity_{"QEL 远程正在被控制"};
  std::shared_ptr<InputInjector> injector_;
  Requests requests_;
  Instant lastActivityAt_ = Clock::now();
  bool secureInputNotified_ = false;
};

}  // namespace qel
