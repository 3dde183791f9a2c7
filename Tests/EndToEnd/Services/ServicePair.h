#pragma once

#include "RemoteCore/Client/ClientService.h"
#include "Support/Canvas.h"
#include "Support/ClientRecorder.h"
#include "Support/HostFixture.h"

namespace qel::test {

/// A real host and a real controller on one desktop. Adjust the settings and timeouts, then call `connect`.
class ServicePair : public HostFixture {
 protected:
  ~ServicePair() override {
    if (!client) return;
    EXPECT_TRUE(client->disconnectAndWait(30s));
    EXPECT_THAT(clientSaw->log, testing::Each(testing::Not(testing::HasSubstr(testCode))));
  }

  /// Starts the host unless there is one, and makes a new controller in place of any earlier one.
  void beginConnecting(bool autoReconnect = false) {
    if (!host) startHost();
    clientSaw = std::make_shared<ClientRecorder>();
    client = ClientService::create(clientTimeouts);
    client->setDelegate(clientSaw);
    client->connect("127.0.0.1", host->currentPassword(), controlPort, Ports::file, autoReconnect);
  }

  /// Until there is a picture and the file connection is ready.
  [[nodiscard]] bool connect(bool autoReconnect = false) {
    beginConnecting(autoReconnect);
    return waitUntil([&] { return clientSaw->picture && client->isFileChannelReady(); });
  }

  /// Waits until the middle of the controller's picture has this colour.
  [[nodiscard]] bool shows(std::uint32_t color) {
    return waitUntil([&] {
      const auto& picture = clientSaw->picture;
      return picture && isNear(picture->colorAt(picture->width() / 2, picture->height() / 2), color);
    });
  }

  [[nodiscard]] bool clientLogs(const std::string& start, int times = 1) {
    return waitUntil([&] { return clientSaw->logged(start) >= times; });
  }
  [[nodiscard]] bool clientBecomes(const ClientState& state) {
    return waitUntil([&] { return clientSaw->is(state); });
  }

  Canvas left{0, 0, rightMonitorX, 1080, red};
  Canvas right{rightMonitorX, 0, 1280, 720, blue};

  std::uint16_t controlPort = Ports::control;
  ClientTimeouts clientTimeouts{
      .handshake = 5min, .outage = 5min, .heartbeat = 5min, .fileConfirmation = 5min};
  std::shared_ptr<ClientService> client;
  std::shared_ptr<ClientRecorder> clientSaw;
};

}  // namespace qel::test
