/*
 * Checks the order, results, timers, descriptor watches and lifetime of queues. Tests on
 * mainQueue() set up their callbacks first and then let them run inside waitUntil() or runFor(),
 * sharing plain locals with them. Queues with a name of their own hand results back through wait()
 * or atomics.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <future>

#include "Platform/Descriptor.h"
#include "Platform/Queue.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using testing::ElementsAre;

TEST(SerialQueue, RunsInOrderAndWaitCarriesResultsAndExceptions) {
  const SerialQueue queue("qel.test");
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) queue.post([&, i] { order.push_back(i); });

  // The inner wait() comes from the queue itself and has to run in place, or it would wait for the
  // very block that makes it.
  EXPECT_THAT(queue.wait([&] { return queue.wait([&] { return order; }); }), ElementsAre(0, 1, 2));
  EXPECT_THROW(queue.wait([] { throw std::runtime_error("failed"); }), std::runtime_error);
  EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, TimersFireByDueTimeUnlessCancelledOrDropped) {
  std::vector<int> fired;
  const auto note = [&](int mark) { return [&, mark] { fired.push_back(mark); }; };
  auto cancelled = mainQueue().postAfter(1ms, note(-1));
  auto replaced = mainQueue().postAfter(1ms, note(-2));
  // Dropping the returned handle cancels the timer, as assigning over replaced does below;
  // detach() lets one fire without a handle.
  static_cast<void>(mainQueue().postAfter(1ms, note(-3)));
  mainQueue().postAfter(2ms, note(1)).detach();
  replaced = mainQueue().postAfter(30ms, note(2));
  cancelled.cancel();

  // The 30ms timer is due last, so the earlier ones have had their chance by then.
  ASSERT_TRUE(waitUntil([&] { return !replaced.isActive(); }));
  EXPECT_THAT(fired, ElementsAre(1, 2));
}

TEST(SerialQueue, ARepeatingTimerCanCancelItself) {
  int beats = 0;
  // Declared before it is assigned, so that the callback can capture it.
  QueueSource timer;
  timer = mainQueue().repeat(1ms, [&] {
    if (++beats == 3) timer.cancel();
  });
  ASSERT_TRUE(waitUntil([&] { return beats >= 3; }));
  runFor(20ms);
  EXPECT_EQ(beats, 3);
}

TEST(SerialQueue, WatchesRunOnlyWhileTheDescriptorIsReady) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
  const Descriptor output(ends[0]), input(ends[1]);
  std::string received;
  const auto reader = mainQueue().whenReadable(output.get(), [&] {
    char letter = '?';
    // A call without data would get -1 from the non-blocking pipe. Reading one byte leaves the
    // second letter for another call.
    EXPECT_EQ(read(output.get(), &letter, 1), 1);
    received += letter;
  });
  QueueSource writer;
  writer = mainQueue().whenWritable(input.get(), [&] {
    EXPECT_EQ(write(input.get(), "ab", 2), 2);
    // The pipe stays writable, so without this "ab" would be written again and again.
    writer.cancel();
  });
  ASSERT_TRUE(waitUntil([&] { return received.size() >= 2; }));
  runFor(20ms);
  EXPECT_EQ(received, "ab");
}

TEST(SerialQueue, AnOwnerReleasedOnItsOwnQueueLetsPostedWorkFinish) {
  struct Owner : std::enable_shared_from_this<Owner> {
    SerialQueue queue{"qel.test"};
  };
  auto owner = std::make_shared<Owner>();
  std::promise<void> released;
  std::atomic<bool> ranWeakWork = false, ranPlainWork = false;
  // The gate holds this block until the test has let go of its own reference, so the last one goes
  // on the queue's own thread.
  owner->queue.post([held = owner, gate = released.get_future().share()] { gate.wait(); });
  owner->queue.post(weakly(owner.get(), [&] { ranWeakWork = true; }));
  owner->queue.post([&] { ranPlainWork = true; });
  owner.reset();
  released.set_value();

  ASSERT_TRUE(waitUntil([&] { return ranPlainWork.load(); }));
  EXPECT_FALSE(ranWeakWork);
}

TEST(MainQueue, KeepsRunningInsideANestedEventLoop) {
  bool inner = false, outer = false;
  mainQueue().post([&] { outer = waitUntil([&] { return inner; }); });
  mainQueue().post([&] { inner = mainQueue().isCurrent(); });
  EXPECT_TRUE(waitUntil([&] { return outer; }));
}

}  // namespace
}  // namespace qel::test
