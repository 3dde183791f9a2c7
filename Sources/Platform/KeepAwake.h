#pragma once

#include <memory>
#include <string>

#include "Platform/Queue.h"

namespace qel {

/// Keeps the desktop from going idle (screen saver, display and system sleep) for as long as it lives.
///
/// Hold it in a std::optional. Making and dropping it never block, on any thread; several may overlap.
class KeepAwake {
 public:
  /// The desktop may show `reason` to the user.
  explicit KeepAwake(const std::string& reason);
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;
  ~KeepAwake();

 private:
  class Inhibitor;

  SerialQueue queue_{"qel.awake"};
  std::shared_ptr<Inhibitor> inhibitor_;
};

}  // namespace qel
