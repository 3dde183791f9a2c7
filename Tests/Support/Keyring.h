#pragma once

#include <optional>

#include "Support/Files.h"
#include "Support/Process.h"

namespace qel::test {

/// An empty, unlocked keyring daemon for a test to maltreat. It takes the place of the desktop's own, which
/// does not come back: in a program that uses this, every test that needs a keyring makes one.
class Keyring {
 public:
  Keyring();

  /// Unlocked, with the items that it held before.
  void restart();
  void stop();
  void lock();
  /// It keeps its place on the bus and answers nothing.
  void freeze();

 private:
  TemporaryFolder home_;
  std::optional<Process> daemon_;
};

}  // namespace qel::test
