#pragma once

#include <memory>

#include "Platform/InputEvent.h"

namespace qel {

class PostedEventLog;

/// Recognises the keys, clicks and scrolls that this process posted when they come back to one of its
/// windows.
class EchoFilter {
 public:
  EchoFilter();
  ~EchoFilter();

  /// Ask once about each event, in the order of their arrival.
  bool isEcho(InputEvent event);

 private:
  const std::unique_ptr<PostedEventLog> posted_;
};

}  // namespace qel
