#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "RemoteCore/Host/HostServiceDelegate.h"
#include "RemoteCore/Host/HostSettings.h"
#include "RemoteCore/Host/HostTimeouts.h"
#include "RemoteCore/Wire/ClipboardContent.h"

namespace qel {

/// The host role: listens, admits one controller at a time and shares a display with it.
///
/// Usable from any thread. Operations without a result are queued and return at once; the others wait for the
/// control queue, which itself never waits for the main thread.
class HostService : public std::enable_shared_from_this<HostService> {
 public:
  static constexpr std::uint16_t controlPort = 17999;
  static constexpr std::uint16_t videoPort = 18000;
  static constexpr std::uint16_t filePort = 18001;
  static constexpr std::uint16_t audioPort = 18002;

  struct RegeneratedPassword {
    std::string password;
    /// False when the keychain did not take it: the code then lasts only as long as the process.
    bool stored;
  };

  static std::shared_ptr<HostService> create(const HostSettings& settings, const HostTimeouts& timeouts = {});

  void setDelegate(std::weak_ptr<HostServiceDelegate> delegate);

  /// Waits until the host listens. Throws SocketError when a port cannot be opened.
  void start();
  void stop();
  /// Stops, and waits until held input is released and partial files are deleted. False if `limit` passed first.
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
};

}  // namespace qel
