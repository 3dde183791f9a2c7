#include "EndToEnd/Services/ServicePair.h"
#include "Support/Speakers.h"

namespace qel::test {
namespace {

/// Another program makes noise on a sink of its own, so all that is heard on the default one has come through
/// host and controller.
class Sound : public ServicePair {
 protected:
  ~Sound() override { shell("pactl unload-module " + sink_); }

 private:
  const std::string sink_ = shell("pactl load-module module-null-sink sink_name=aside norewinds=1").output;
  const Process noise_{"exec pacat --device=aside --latency-msec=50 </dev/urandom"};
};

TEST_F(Sound, PlaysWhileTheHostHasItSwitchedOn) {
  settings.audioEnabled = true;
  ASSERT_TRUE(connect());
  EXPECT_TRUE(speakersTurn(true));

  change([](auto& to) { to.audioEnabled = false; });
  EXPECT_TRUE(speakersTurn(false));
  EXPECT_TRUE(waitUntil([&] { return !client->hostAudioEnabled(); }));

  change([](auto& to) { to.audioEnabled = true; });
  EXPECT_TRUE(speakersTurn(true));
  EXPECT_TRUE(client->hostAudioEnabled());

  client->selectDisplay(rightDisplay());
  ASSERT_TRUE(shows(blue));
  EXPECT_TRUE(speakersTurn(true));
}

}  // namespace
}  // namespace qel::test
