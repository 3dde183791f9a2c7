#pragma once

#include <memory>

#include "Platform/Queue.h"

namespace qel {

/// Lets a second launch of the program reach the first. Main thread only.
class Reopening {
 public:
  /// Later launches run `onReopen` on the main queue, once no earlier process is left to answer them.
  explicit Reopening(Work onReopen);
  ~Reopening();

  /// Asks an earlier process to show itself. False if there is none, or it doesn't answer.
  bool handOver() const;

 private:
  class Listener;
  std::unique_ptr<Listener> listener_;
};

}  // namespace qel
