#pragma once

#include <string>

namespace qel {

/// The code that a controller must know, and where it came from.
struct ConnectionCode {
  /// QEL_PASSWORD, or else the keychain's code, or else a new one.
  static ConnectionCode bootstrap();

  /// Replaces the code with a new one, here and in the keychain.
  void regenerate();

  std::string password;
  /// The code belongs in the keychain but is not there.
  bool isUnstored = false;
  /// A short code from the settings of an earlier version was replaced.
  bool rotatedLegacyCode = false;
};

}  // namespace qel
