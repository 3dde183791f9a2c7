#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Queue.h"
#include "RemoteCore/Client/ClientServiceDelegate.h"
#include "RemoteCore/Client/ClientTimeouts.h"
#include "RemoteCore/ServiceReporter.h"

namespace qel {

using ClientReporter = ServiceReporter<ClientServiceDelegate>;

/// What the service lends to the parts of each connection. Copies share the queues and the reporter.
///
/// The control queue may wait for the other two, never the reverse, and none waits for the main thread.
struct ClientContext {
  ClientTimeouts timeouts;
  SerialQueue controlQueue{"qel.client.control"};
  SerialQueue videoQueue{"qel.client.video"};
  SerialQueue audioQueue{"qel.client.audio"};
  std::shared_ptr<ClientReporter> reporter = std::make_shared<ClientReporter>("[CLIENT] ");
};

struct ClientTarget {
  std::string host;
  std::string password;
  std::uint16_t controlPort = 0;
  std::uint16_t filePort = 0;
};

/// A keyframe arrives in one burst, which the socket must hold while its queue is not running.
constexpr int datagramBufferSize = 8 << 20;

}  // namespace qel
