#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "RemoteCore/Client/AudioReceiver.h"
#include "RemoteCore/Client/ClientFileChannel.h"
#include "RemoteCore/Client/ControlConnection.h"
#include "RemoteCore/Client/SessionValues.h"
#include "RemoteCore/Client/VideoReceiver.h"
#include "RemoteCore/Transfer/ClipboardSync.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"

namespace qel {

/// One attempt to reach a host, and the session that it becomes. Nothing of it outlasts a loss or a
/// disconnect: the next attempt is a new object, which no late event of this one can reach.
///
/// Make it with std::make_shared; it lives on the control queue.
class ClientSession : public std::enable_shared_from_this<ClientSession> {
 public:
  struct Events {
    /// To authenticating, then to connected.
    std::function<void(const ClientState&)> onProgress;
    std::function<void(const HostInfo&)> onHostInfo;
    /// The owner must `end` the session and drop it.
    std::function<void(const ConnectionFailure&)> onFailed;
  };

  /// Opens the datagram sockets. Throws SocketError.
  ClientSession(ClientContext context, ClientTarget target, std::shared_ptr<FileExchange> files,
                Events events);

  void start(const std::string& localName);
  /// Closes everything now, although a callback that is running may keep this object for a moment longer.
  void end();

  void apply(const ClientPreferences& preferences);
  void send(const RemoteInputEvent& event);
  void selectDisplay(std::uint32_t displayID);

  const std::vector<DisplayInfo>& displays() const { return *displays_; }
  std::optional<std::uint32_t> activeDisplayID() const { return activeDisplayID_; }
  const std::optional<VideoFormat>& videoFormat() const { return videoFormat_; }
  bool isFileChannelReady() const { return readyFileSocket() != nullptr; }

 private:
  using Displays = std::shared_ptr<const std::vector<DisplayInfo>>;

  void challenged(const std::string& hostName);
  void accepted(const AuthAcceptance& acceptance);
  void startClipboard();
  void openFileChannel(std::uint64_t token);

  void handle(const Message& message);
  void handleDisplayList(ByteSpan payload);
  void handleActiveDisplay(ByteSpan payload);
  void handleNotice(ByteSpan payload);
  void handleVideoFormat(ByteSpan payload);
  void handleAudioConfig(ByteSpan payload);
  void handleClipboard(ByteSpan payload);

  void sendClipboard(const ClipboardContent& content);
  bool syncsClipboard() const { return host_.clipboardEnabled && wantsClipboard_; }
  std::shared_ptr<TCPConnection> readyFileSocket() const;
  void reportHostInfo();
  void reportDisplays();
  void reportStats();

  const ClientContext context_;
  const ClientTarget target_;
  const std::shared_ptr<FileExchange> files_;
  const Events events_;

  const std::shared_ptr<VideoReceiver> video_;
  const std::shared_ptr<AudioReceiver> audio_;
  std::shared_ptr<ControlConnection> control_;
  std::shared_ptr<ClientFileChannel> fileChannel_;
  std::shared_ptr<ClipboardSync> clipboard_;
  QueueSource statsTimer_;

  HostInfo host_;
  bool wantsClipboard_ = true;
  /// Shared with the reports that wait for the main thread.
  Displays displays_ = std::make_shared<Displays::element_type>();
  std::optional<std::uint32_t> activeDisplayID_;
  std::optional<VideoFormat> videoFormat_;
};

}  // namespace qel
