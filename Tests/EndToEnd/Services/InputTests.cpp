#include "EndToEnd/Services/ServicePair.h"
#include "Support/InputRecorder.h"

namespace qel::test {
namespace {

using namespace testing;

using Input = ServicePair;

TEST_F(Input, LandsOnTheSharedDisplayAndIsReleasedWhenThatChanges) {
  constexpr std::uint16_t keyA = 0;
  InputRecorder desktop;
  ASSERT_TRUE(connect());

  client->send(RemoteInputEvent::mouseMove(0.25, 0.5));
  for (const bool down : {true, false}) client->send(RemoteInputEvent::mouseButton(0, down, 1));
  for (const bool down : {true, false}) client->send(RemoteInputEvent::key(keyA, down, 0));
  client->send(RemoteInputEvent::key(keyA, true, ModifierFlag::shift));
  ASSERT_TRUE(desktop.waitFor("press a Shift"));
  EXPECT_THAT(desktop.actions(), IsSupersetOf({"down 1 480,540", "up 1 480,540"}));
  EXPECT_EQ(desktop.text(), "aA");

  client->selectDisplay(rightDisplay());
  client->send(RemoteInputEvent::mouseMove(0.5, 0.5));
  EXPECT_TRUE(desktop.waitFor("move 2560,360"));
  EXPECT_THAT(desktop.held(), IsEmpty());
}

TEST_F(Input, FollowsTheSharedDisplayWhenItIsMoved) {
  InputRecorder desktop;
  ASSERT_TRUE(connect());
  client->selectDisplay(rightDisplay());
  client->send(RemoteInputEvent::mouseMove(0.25, 0.5));
  ASSERT_TRUE(desktop.waitFor("move 2240,360"));

  hostSaw->displays.clear();
  placeRightMonitor(rightMonitorX, 300);
  ASSERT_TRUE(waitUntil([&] { return !hostSaw->displays.empty(); }));
  client->send(RemoteInputEvent::mouseMove(0.25, 0.5));
  EXPECT_TRUE(desktop.waitFor("move 2240,660"));
}

}  // namespace
}  // namespace qel::test
