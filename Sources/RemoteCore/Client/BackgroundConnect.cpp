/*
 * Dials in the background and posts the outcome, a connection or the error's text, to the control
 * queue.
 */
#include "RemoteCore/Client/BackgroundConnect.h"

#include "RemoteCore/Transport/SocketError.h"
#include "RemoteCore/Transport/TCPClient.h"

namespace qel {

void connectInBackground(const ClientContext& context, const std::string& host, std::uint16_t port,
                         std::function<void(std::shared_ptr<TCPConnection>)> onConnected,
                         std::function<void(const std::string&)> onFailed) {
  // Everything is captured by copy, since the caller's references may be gone by the time the dial
  // ends.
  runInBackground("qel.client.dial", [=, queue = context.controlQueue, timeout = context.timeouts.connect] {
    try {
      queue.post(std::bind(onConnected, TCPClient::connect(host, port, timeout)));
    } catch (const SocketError& error) {
      queue.post(std::bind(onFailed, std::string(error.what())));
    }
  });
}

}  // namespace qel
