#include "RemoteCore/Host/HostSockets.h"

#include "RemoteCore/Wire/Ports.h"

namespace qel {
namespace {

constexpr int receiveBufferSize = 2 << 20;
// Whatever waits in a send buffer is latency. With a small one, a link slower than the stream holds the
// sender up instead, and pictures are dropped before they are encoded.
constexpr int videoSendBufferSize = 128 << 10;

}  // namespace

HostSockets::HostSockets(Accept acceptControl, Accept acceptFile)
    : control(std::make_shared<TCPServer>(Ports::control)),
      file(std::make_shared<TCPServer>(Ports::file)),
      video(std::make_shared<UDPChannel>(Ports::video, receiveBufferSize, videoSendBufferSize)),
      audio(std::make_shared<UDPChannel>(Ports::audio, receiveBufferSize)) {
  control->onAccept = std::move(acceptControl);
  file->onAccept = std::move(acceptFile);
  control->start();
  file->start();
}

HostSockets::~HostSockets() {
  control->stop();
  file->stop();
  video->close();
  audio->close();
}

}  // namespace qel
