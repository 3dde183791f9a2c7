#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "RemoteCore/Client/ClientContext.h"
#include "RemoteCore/Transfer/FileExchange.h"

namespace qel {

/// The file connection of one session: opens it, has the host confirm it, and lends it to the file exchange.
///
/// Make it with std::make_shared; it lives on the control queue. Dropping it closes the connection and
/// deletes partial files.
class ClientFileChannel : public std::enable_shared_from_this<ClientFileChannel> {
 public:
  ClientFileChannel(ClientContext context, ClientTarget target, std::uint64_t token,
                    std::shared_ptr<FileExchange> files, std::function<void(ByteSpan)> onClipboard);
  ~ClientFileChannel();

  void open();

  /// Null unless the host has confirmed the connection and it is still open.
  std::shared_ptr<TCPConnection> readySocket() const;

 private:
  void adopt(std::shared_ptr<TCPConnection> socket);
  void receive(const Message& message);
  void retryUnconfirmed();
  void drop();

  const ClientContext context_;
  const ClientTarget target_;
  const std::uint64_t token_;
  const std::shared_ptr<FileExchange> files_;
  const std::function<void(ByteSpan)> onClipboard_;
  std::shared_ptr<TCPConnection> socket_;
  /// Raised whenever a socket is dropped, so that what it still delivers is ignored.
  int generation_ = 0;
  bool isReady_ = false;
  int retries_ = 0;
  /// The wait for the confirmation, or the pause before the next try.
  QueueSource timer_;
};

}  // namespace qel
