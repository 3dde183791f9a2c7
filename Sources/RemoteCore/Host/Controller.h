#pragma once

#include "RemoteCore/Transport/UDPChannel.h"

namespace qel {

/// A controller that has proven the connection code.
struct Controller {
  /// Where one kind of datagram goes, and the token that marks it as ours.
  struct Stream {
    SocketAddress destination{};
    std::uint64_t token = 0;
  };

  std::string name;
  std::string address;
  Stream video;
  Stream audio;
  std::uint64_t fileToken = 0;
};

}  // namespace qel
