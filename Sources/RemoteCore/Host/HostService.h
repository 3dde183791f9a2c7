#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "RemoteCore/Host/ConnectionCode.h"
#include "RemoteCore/Host/HostContext.h"
#include "RemoteCore/Host/HostHandshake.h"
#include "RemoteCore/Host/HostServiceDelegate.h"
#include "RemoteCore/Host/HostSettings.h"
#include "RemoteCore/Wire/ClipboardContent.h"
#include "RemoteCore/Wire/Ports.h"

namespace qel {

class FileExchange;
class HostClientSession;
class TCPConnection;

/// The host role: listens, admits one controller at a time and shares a display with it.
///
/// Usable from any thread. Operations without a result are queued and return at once; the others wait for the
/// control queue, which itself never waits for the main thread.
class HostService : public std::enable_shared_from_this<HostService> {
 public:
  static constexpr std::uint16_t controlPort = Ports::control;
  static constexpr std::uint16_t videoPort = Ports::video;
  static constexpr std::uint16_t filePort = Ports::file;
  static constexpr std::uint16_t audioPort = Ports::audio;

  struct RegeneratedPassword {
    std::string password;
    /// False when the keychain did not take it: the code then lasts only as long as the process.
    bool stored;
  };

  static std::shared_ptr<HostService> create(const HostSettings& settings, const HostTimeouts& timeouts = {});
  /// Stops a host that still runs.
  ~HostService();

  void setDelegate(std::weak_ptr<HostServiceDelegate> delegate);

  /// Waits until the host listens. Throws SocketError when a port cannot be opened.
  void start();
  void stop();
  /// Stops, and waits until held input is released and partial files are deleted. False if `limit` passed
  /// first.
  bool stopAndWait(Duration limit);

  void disconnectClient(const std::string& reason);
  void update(const HostSettings& settings);
  void refreshDisplays();
  void selectDisplay(std::uint32_t displayID);
  void restartCapture();

  void sendClipboardContent(ClipboardContent content);
  /// `completion` runs on the main thread and learns whether there was a file connection to send on.
  void sendFile(const std::filesystem::path& url, std::function<void(bool)> completion = {});
  void cancelTransfer(std::uint32_t id);

  RegeneratedPassword regeneratePassword();
  std::string currentPassword() const;
  /// Whether a short code of an earlier version was replaced when the service was made.
  bool rotatedLegacyCode() const;

  HostState state() const;
  HostSettings settingsSnapshot() const;
  std::vector<DisplayInfo> displays() const;
  static std::vector<std::string> localAddresses();

 private:
  struct Run;
  using Connection = std::shared_ptr<TCPConnection>;

  HostService(const HostSettings& settings, const HostTimeouts& timeouts);

  /// Makes a callback for any thread out of work for the control queue.
  template <class Function>
  auto onControlQueue(Function work);
  void post(Work work);

  // The control queue runs and owns everything from here on.
  void listen(std::vector<DisplayInfo> displays);
  std::unique_ptr<Run> openRun();
  void shutDown();
  void tick();
  void setState(HostState state);
  void warnIfCodeIsUnstored();

  void acceptFile(const Connection& connection);
  void authenticate(const Connection& connection, HostHandshake::Accepted accepted);
  bool isActive(const Connection& connection) const;
  void endSession(const std::optional<std::string>& farewell = std::nullopt);
  void releaseController(const std::optional<std::string>& reason, bool tellsController = false);

  void apply(const HostSettings& settings);
  void storeDisplays(std::vector<DisplayInfo> displays);
  void applyDisplays(std::vector<DisplayInfo> displays);
  const DisplayInfo* findDisplay(std::optional<std::uint32_t> displayID) const;
  /// Builds the pipeline anew, for the first display when there is no such one.
  void share(std::optional<std::uint32_t> displayID);

  const HostContext context_;
  const std::shared_ptr<FileExchange> files_;
  ConnectionCode code_ = ConnectionCode::bootstrap();
  HostSettings settings_;
  HostState state_;
  std::vector<DisplayInfo> displays_;
  std::optional<std::uint32_t> currentDisplayID_;
  std::unique_ptr<Run> run_;
  std::shared_ptr<HostClientSession> session_;
};

}  // namespace qel
