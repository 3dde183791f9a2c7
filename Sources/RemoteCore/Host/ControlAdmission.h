#pragma once

#include "RemoteCore/Host/HostContext.h"
#include "RemoteCore/Host/HostHandshake.h"
#include "RemoteCore/Host/WaitingRoom.h"

namespace qel {

/// Takes control connections through the handshake, for one run of the host. Control queue only.
class ControlAdmission : public std::enable_shared_from_this<ControlAdmission> {
 public:
  using Connection = std::shared_ptr<TCPConnection>;

  struct Callbacks {
    /// The code in force at this moment.
    std::function<std::string()> password;
    /// The acceptance has not been sent yet.
    std::function<void(const Connection&, HostHandshake::Accepted)> onAccepted;
    // For connections that no longer wait, which includes those that were turned away.
    std::function<void(const Connection&, const Message&)> onMessage;
    std::function<void(const Connection&, const TCPConnection::CloseReason&)> onClose;
  };

  ControlAdmission(HostContext context, Callbacks callbacks)
      : context_(std::move(context)), callbacks_(std::move(callbacks)) {}

  void admit(const Connection& connection);
  void closePending() { pending_.closeAll(); }

 private:
  void handle(const Connection& connection, HostHandshake& handshake, const Message& message);
  void sendAuthFailure(TCPConnection& connection, const AuthRefusal& refusal);

  const HostContext context_;
  const Callbacks callbacks_;
  AuthThrottle throttle_{context_.timeouts.throttleWindow};
  WaitingRoom pending_{"连接排队超时"};
};

}  // namespace qel
