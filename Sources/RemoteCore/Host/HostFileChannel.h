#pragma once

#include "RemoteCore/Host/Controller.h"
#include "RemoteCore/Host/HostContext.h"
#include "RemoteCore/Host/WaitingRoom.h"
#include "RemoteCore/Transfer/FileExchange.h"

namespace qel {

/// One controller's file connection: admits candidates, keeps the one that shows the token, and passes its
/// messages on. Control queue only.
class HostFileChannel : public std::enable_shared_from_this<HostFileChannel> {
 public:
  using Connection = std::shared_ptr<TCPConnection>;

  HostFileChannel(HostContext context, Controller controller, std::shared_ptr<FileExchange> files)
      : context_(std::move(context)), controller_(std::move(controller)), files_(std::move(files)) {}

  /// Gets the payload of each clipboard message. Set it before the first connection.
  std::function<void(ByteSpan)> onClipboard;

  void admit(const Connection& connection);
  /// Closes every connection and deletes the partial files.
  void close();

  /// The verified connection, or null.
  Connection openConnection() const;

 private:
  void handle(const Connection& connection, const Message& message);
  void verify(const Connection& connection, const Message& first);
  void dropVerified();

  const HostContext context_;
  const Controller controller_;
  const std::shared_ptr<FileExchange> files_;
  WaitingRoom pending_{"文件通道排队超时"};
  Connection verified_;
};

}  // namespace qel
