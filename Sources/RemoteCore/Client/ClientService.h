#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "RemoteCore/Client/ClientContext.h"
#include "RemoteCore/Client/HostProbe.h"
#include "RemoteCore/Client/ReconnectPolicy.h"
#include "RemoteCore/Client/SessionValues.h"
#include "RemoteCore/Wire/RemoteInputEvent.h"

namespace qel {

class ClientSession;
class FileExchange;
struct ConnectionFailure;

/// The controller role: connects to one host at a time, shows and hears it, and keeps the connection alive.
///
/// Usable from any thread. Operations without a result are queued and return at once; the others wait for the
/// control queue.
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
  /// Waits until a disconnection asked for earlier has deleted the partial files. False if `limit` passed
  /// first.
  bool waitUntilDisconnected(Duration limit);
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
  const std::string& localName() const { return localName_; }
  bool isMuted() const;
  bool isFileChannelReady() const;

 private:
  explicit ClientService(const ClientTimeouts& timeouts);

  void onControlQueue(Work work);
  void beginConnection();
  void fail(const ConnectionFailure& failure);
  void scheduleReconnect();
  void stop(const std::string& logLine);
  void endSession();
  void setState(const ClientState& state);
  void changePreferences(std::function<void(ClientPreferences&)> change);

  const ClientContext context_;
  const std::string localName_;
  const std::shared_ptr<FileExchange> files_;

  // Owned by the control queue.
  ClientState state_;
  ClientTarget target_;
  ClientPreferences preferences_;
  HostInfo host_;
  std::shared_ptr<ClientSession> session_;
  bool autoReconnectEnabled_ = true;
  ReconnectPolicy reconnectPolicy_;
  QueueSource reconnectTimer_;
};

}  // namespace qel
