/*
 * Plays tones as separate programs and checks which of them SoundCapture delivers. Buffers arrive
 * on a capture queue and are posted to the main queue, where they are appended to heard_ for the
 * tests to measure. Since each program has frequencies of its own, one recording shows who is in
 * the mix and who is left out. A test has to call capture() before it waits for a tone.
 */
#include "Platform/SoundCapture.h"

#include "SoundFixture.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

constexpr Tone music{400, 1000}, speech{1600, 2500}, ours{3100, 4300};

class SoundCaptureTest : public SoundFixture {
 protected:
  void capture() {
    // The callback holds the shared vector and not the fixture, so a buffer that comes late still
    // has somewhere to go.
    capture_.emplace(SerialQueue("capture"), [heard = heard_](SoundBuffer buffer) {
      EXPECT_EQ(buffer.format, desktopSoundFormat);
      mainQueue().post(
          [heard, buffer] { heard->insert(heard->end(), buffer.samples.begin(), buffer.samples.end()); });
    });
  }

  /// From now on.
  [[nodiscard]] bool hears(Tone tone) {
    // Without clearing, a tone heard earlier could satisfy the wait at once.
    heard_->clear();
    return waitUntil([&] { return endsWith(*heard_, tone); });
  }

  [[nodiscard]] bool fallsQuiet() {
    return waitUntil([&] {
      heard_->clear();
      // Quiet means that no buffer arrives for half a second. Buffers full of zeros would not
      // pass.
      runFor(500ms);
      return heard_->empty();
    });
  }

  std::shared_ptr<std::vector<float>> heard_ = std::make_shared<std::vector<float>>();
  std::optional<SoundCapture> capture_;
};

TEST_F(SoundCaptureTest, MixesOtherProgramsAndLeavesOutOurOwnPlayback) {
  const auto player = AudioPlayer::create();
  player->frameCounter = std::make_shared<LockedCounter>();
  const auto feeding = feed(player, ours);
  auto first = play(music);
  // Our own player must have played for 200 ms before the capture starts, or leaving it out would
  // prove nothing.
  ASSERT_TRUE(waitUntil([&] { return countOf("sink-inputs") == 2 && player->frameCounter->read() > 9600; }));

  capture();
  EXPECT_TRUE(hears(music));
  auto second = play(speech);
  // endsWith looks at the two frequencies of its tone alone, so both programs can match in one
  // mix, each at full strength.
  EXPECT_TRUE(waitUntil([&] { return endsWith(*heard_, music) && endsWith(*heard_, speech); }));
  first.reset();
  // A gain of 0 demands that the first tone has gone while the second goes on.
  EXPECT_TRUE(waitUntil([&] { return endsWith(*heard_, music, 0) && endsWith(*heard_, speech); }));
  EXPECT_LT(level(*heard_, 0, ours.left), 0.005);

  second.reset();
  // Our own player is still being fed here, so its sound must not keep the capture delivering.
  EXPECT_TRUE(fallsQuiet());
}

TEST_F(SoundCaptureTest, FollowsAProgramToAnotherOutput) {
  capture();
  const auto program = play(music);
  ASSERT_TRUE(hears(music));
  ASSERT_EQ(shell("pactl move-sink-input $(pactl list short sink-inputs | cut -f1) second").status, 0);
  // Sound from the old output may still be on its way. It has to pass before hears() starts
  // afresh.
  runFor(300ms);
  EXPECT_TRUE(hears(music));
}

TEST_F(SoundCaptureTest, NeverHearsAMicrophoneEvenWhenItIsLoopedToTheOutput) {
  // What is played into "second" stands for the room, and "second.monitor" for the microphone.
  const auto player = AudioPlayer::create();
  const auto feeding = feed(player, ours);
  ASSERT_TRUE(waitUntil([] { return countOf("sink-inputs") == 1; }));
  // The player is moved before the loopback is loaded, because the loopback adds a sink input of
  // its own and the list would then give two numbers.
  ASSERT_EQ(shell("pactl move-sink-input $(pactl list short sink-inputs | cut -f1) second && "
                  "pactl set-default-source second.monitor && "
                  "pactl load-module module-loopback source=second.monitor sink=first latency_msec=30")
                .status,
            0);
  capture();
  const auto program = play(music);
  ASSERT_TRUE(hears(music));
  runFor(500ms);
  EXPECT_LT(level(std::span(*heard_).last(4800), 0, ours.left), 0.02);
}

TEST_F(SoundCaptureTest, DeliversNothingForAProgramThatPlaysSilenceAndLetsGoWhenDropped) {
  capture();
  const auto program = play({0, 0});
  // Waiting for the recording stream makes sure that the silence is really being captured when
  // nothing arrives.
  ASSERT_TRUE(waitUntil([] { return countOf("source-outputs") == 1; }));
  runFor(500ms);
  EXPECT_TRUE(heard_->empty());
  capture_.reset();
  EXPECT_TRUE(waitUntil([] { return countOf("source-outputs") == 0; }));
}

TEST_F(SoundCaptureTest, OutlivesAMissingAndAKilledServer) {
  killServer();
  // The capture starts without a server and is kept through both rounds, so it has to find each
  // new server by itself.
  capture();
  runFor(100ms);
  for (int round = 0; round < 2; ++round) {
    startServer();
    const auto program = play(music);
    ASSERT_TRUE(hears(music));
    killServer();
    EXPECT_TRUE(fallsQuiet());
  }
}

}  // namespace
}  // namespace qel::test
