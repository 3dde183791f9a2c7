#include <gmock/gmock.h>

#include "RemoteCore/Input/PointerEventDispatcher.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::ElementsAre;
using Event = RemoteInputEvent;

class PointerEventDispatcherTest : public testing::Test {
 protected:
  PointerEventDispatcherTest() {
    pointer.moveInterval = 1h;
    pointer.onEvent = [this](const Event& event) { sent.push_back(event); };
  }

  std::vector<Event> sent;
  PointerEventDispatcher pointer;
};

TEST_F(PointerEventDispatcherTest, ABurstGivesItsFirstMoveAtOnceAndItsLastOneLater) {
  for (const double x : {1, 2, 3}) pointer.sendMove(x, 0, false);
  EXPECT_THAT(sent, ElementsAre(Event::mouseMove(1, 0)));
  ASSERT_TRUE(waitUntil([&] { return sent.size() > 1; }));
  EXPECT_THAT(sent, ElementsAre(Event::mouseMove(1, 0), Event::mouseMove(3, 0)));
}

TEST_F(PointerEventDispatcherTest, AHeldMoveIsSentOnceOrNever) {
  pointer.sendMove(1, 0, false);
  pointer.sendMove(2, 0, false);
  pointer.sendMove(3, 0, true);
  pointer.sendMove(4, 0, false);
  pointer.flush();
  pointer.flush();
  pointer.sendMove(5, 0, false);
  pointer.moveInterval = 0s;
  pointer.sendMove(6, 0, false);
  pointer.moveInterval = 1h;
  pointer.sendMove(7, 0, false);
  pointer.cancel();
  runFor(50ms);
  EXPECT_THAT(sent, ElementsAre(Event::mouseMove(1, 0), Event::mouseMove(3, 0), Event::mouseMove(4, 0),
                                Event::mouseMove(6, 0)));
}

TEST_F(PointerEventDispatcherTest, RepeatedFlagsAreDropped) {
  pointer.sendFlags(0, false);
  pointer.sendFlags(0, false);
  pointer.resetFlags();
  pointer.sendFlags(0, false);
  pointer.rememberFlags(5);
  pointer.sendFlags(5, false);
  pointer.sendFlags(5, true);
  EXPECT_THAT(sent, ElementsAre(Event::flags(0), Event::flags(0), Event::flags(5)));
}

}  // namespace
}  // namespace qel::test
