#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "RemoteCore/Client/ClientServiceDelegate.h"
#include "RemoteCore/Client/ClientTimeouts.h"
#include "RemoteCore/Client/HostProbe.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"

namespace qel {

/// The controller role: connects to one host at a time, shows and hears it, and keeps the connection alive.
///
/// Usable from any thread. Operations without a result are queued and return at once.
class ClientService : public std::enable_shared_from_this<ClientService> {
 public:
  static std::shared_ptr<ClientService> create(const ClientTimeouts& timeouts = {});

  void setDelegate(std::weak_ptr<ClientServiceDelegate> delegate);

  /// Ignored unless the service is idle or has failed.
  void connect(const std::string& host, const std::string& password, std::uint16_t controlPort,
               std::uint16_t filePort, std::optional<bool> autoReconnect = std::nullopt);
  void disconnect();
  /// Disconnects, and waits until partial files are deleted. False if `limit` passed first.
  bool disconnectAndWait(Duration limit);
  void setAutoReconnect(bool enabled);

  void send(const RemoteInputEvent& event);
  void selectDisplay(std::uint32_t displayID);

  /// `completion` runs on the main thread and learns whether there was a file connection to send on.
  void sendFile(const std::filesystem::path& url, std::function<void(bool)> completion = {});
  void cancelTransfer(std::uint32_t id);
  void setClipboardEnabled(bool enabled);

  void setMuted(bool muted);
  void setVolume(double volume);

  ClientState state() const;
  std::string hostName() const;
  std::vector<DisplayInfo> displays() const;
  std::optional<std::uint32_t> activeDisplayID() const;
  std::optional<VideoFormat> videoFormat() const;
  bool hostAudioEnabled() const;
  bool hostClipboardEnabled() const;
  bool autoReconnectEnabled() const;
  const std::string& localName() const;
  bool isMuted() const;
  bool isFileChannelReady() const;
};

}  // namespace qel
