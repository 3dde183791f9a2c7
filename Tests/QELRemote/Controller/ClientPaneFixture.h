#pragma once

#include "QELRemote/Models/ClientViewModel.h"
#include "QELRemote/ViewDriver.h"
#include "RemoteCore/Host/HostService.h"
#include "Support/Keyring.h"

namespace qel::test {

/// The controller pane in a window, and a real host for it to connect to.
class ClientPaneFixture : public testing::Test {
 protected:
  ClientPaneFixture() {
    // The host shares this very desktop, so forwarded clicks would come straight back.
    qputenv("QEL_TEST_NO_INPUT", "");
    host->start();
  }

  ~ClientPaneFixture() override {
    model.disconnectFromHost();
    EXPECT_TRUE(model.service().disconnectAndWait(30s));
    EXPECT_TRUE(host->stopAndWait(30s));
    EXPECT_TRUE(waitUntil([&] { return std::holds_alternative<clientState::Idle>(model.state()); }));
    model.clearProbeResult();
  }

  Keyring keyring;
  const std::shared_ptr<HostService> host = HostService::create({.quality = QualityPreset::smooth,
                                                                 .fps = 30,
                                                                 .audioEnabled = true,
                                                                 .clipboardEnabled = false,
                                                                 .allowIncomingFiles = true,
                                                                 .codecPreference = CodecPreference::h264});
  ClientViewModel& model = ClientViewModel::shared();
  ViewDriver view{"Window { width: 1120; height: 720; ClientPane { anchors.fill: parent } }"};
};

}  // namespace qel::test
