#pragma once

#include <string>

namespace qel {

/// One secret in the user's keyring. Usable from any thread.
///
/// No call asks the user to unlock anything, and each gives up after five seconds when the keyring does not
/// answer.
class KeychainItem {
 public:
  enum class Status {
    found,
    missing,
    /// The keyring is locked or can't be reached, so the item may well exist.
    unavailable,
  };

  struct Lookup {
    Status status = Status::unavailable;
    /// Empty unless found. A stored value that is not valid UTF-8 counts as missing.
    std::string secret;
  };

  /// The service is the application's identifier, a dot and `purpose`, as in "org.qel.remote.host".
  KeychainItem(const std::string& purpose, std::string account);

  Lookup read() const;
  /// Creates or replaces the item. True when the keyring now holds `secret`.
  [[nodiscard]] bool write(const std::string& secret) const;
  /// True when the keyring no longer holds the item, or never did.
  bool remove() const;

 private:
  std::string service_;
  std::string account_;
};

}  // namespace qel
