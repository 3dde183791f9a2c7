#include "RemoteCore/Host/HostSockets.h"

#include "RemoteCore/Wire/Ports.h"

namespace qel {
namespace {

constexpr int receiveBufferSize = 2 << 20;

}  // namespace

HostSockets::HostSockets(Accept acceptControl, Accept acceptFile)
    : control(std::make_shared<TCPServer>(Ports::control)),
      file(std::make_shared<TCPServer>(Ports::file)),
      video(std::make_shared<UDPChannel>(Ports::video, receiveBufferSize)),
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
