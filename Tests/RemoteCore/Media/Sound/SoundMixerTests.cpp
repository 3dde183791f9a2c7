/*
 * Feeds the mixer blocks of one constant value under a clock that moves by hand, so the value of a
 * block that comes out tells which sources were added into it.
 */
#include "Platform/Linux/Sound/SoundMixer.h"

#include <gmock/gmock.h>

namespace qel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class SoundMixerTest : public testing::Test {
 protected:
  /// Adds that many blocks of one value, and gives the last sample of each block that comes out.
  std::vector<float> add(SoundMixer::SourceID source, double blocks, float value) {
    // Half a block is allowed and leaves the source with a block that is not yet complete.
    mixer_.add(source, std::vector<float>(blocks * SoundMixer::blockSamples, value));
    return drain();
  }

  std::vector<float> drain() {
    std::vector<float> values;
    while (const auto block = mixer_.nextBlock(now_)) values.push_back(block->samples.back());
    return values;
  }

  SoundMixer mixer_;
  Instant now_;
};

TEST_F(SoundMixerTest, KeepsSourcesInStepHoweverTheyAreCut) {
  EXPECT_THAT(add(1, 0.5, 1), IsEmpty());
  EXPECT_THAT(add(2, 3, 10), IsEmpty());
  // Source 1 now has 2.5 blocks and source 2 has 3, so two come out. The first ends within the
  // second value: 2 + 10.
  EXPECT_THAT(add(1, 2, 2), ElementsAre(12, 12));
  mixer_.remove(1);
  EXPECT_THAT(drain(), ElementsAre(10));
  EXPECT_THAT(add(2, 1, 20), ElementsAre(20));
}

TEST_F(SoundMixerTest, WaitsOnlyOnceForASourceThatStalls) {
  add(1, 1, 1);
  EXPECT_THAT(add(2, 1, 10), IsEmpty());
  now_ += SoundMixer::patience;
  // Source 1 has run dry. Once patience has passed, the held block and the new one come out, and
  // the next one no longer waits.
  EXPECT_THAT(add(2, 1, 20), ElementsAre(10, 20));
  EXPECT_THAT(add(2, 1, 30), ElementsAre(30));
}

TEST_F(SoundMixerTest, KeepsShortPausesAndLeavesOutLongOnes) {
  EXPECT_THAT(add(1, 5, 0), IsEmpty());
  EXPECT_THAT(add(1, 1, 1), ElementsAre(1));
  // A pause after sound passes until the limit is reached, whereas silence before the first sound
  // gave nothing.
  EXPECT_THAT(add(1, 100, 0), SizeIs(SoundMixer::silentBlocksKept));
  EXPECT_THAT(add(1, 1, 2), ElementsAre(2));
}

}  // namespace
}  // namespace qel
