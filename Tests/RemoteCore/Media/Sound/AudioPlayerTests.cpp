#include "RemoteCore/Media/AudioPlayer.h"

#include <cmath>
#include <cstring>

#include "RemoteCore/Media/AudioPayload.h"
#include "SoundFixture.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

constexpr Tone tone{400, 1000};

class AudioPlayerTest : public SoundFixture {
 protected:
  AudioPlayerTest() { player_->frameCounter = played_; }

  /// Records the output until what it played last satisfies the condition.
  [[nodiscard]] static bool outputComesTo(const std::function<bool(std::span<const float>)>& condition) {
    Process recorder("exec parec -d first.monitor --format=float32le --rate=48000 --latency-msec=20");
    return waitUntil([&] {
      const std::string bytes = recorder.output();
      std::vector<float> samples(bytes.size() / 8 * 2);
      if (samples.size() < 4800) return false;
      std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
      return condition(std::span(samples).last(4800));
    });
  }

  [[nodiscard]] static bool playsAt(double gain) {
    return outputComesTo([&](auto samples) { return endsWith(samples, tone, gain); });
  }

  void enqueue(int count) {
    for (int i = 0; i < count; ++i) player_->enqueue(tone.payload(), 480);
  }

  void expectToHavePlayed(std::uint64_t frames) {
    EXPECT_TRUE(waitUntil([&] { return played_->read() >= frames; }));
    runFor(300ms);
    EXPECT_EQ(played_->read(), frames);
  }

  std::shared_ptr<LockedCounter> played_ = std::make_shared<LockedCounter>();
  std::shared_ptr<AudioPlayer> player_ = AudioPlayer::create();
};

TEST_F(AudioPlayerTest, PlaysTheToneAtItsVolumeUntilItIsDropped) {
  const auto feeding = feed(player_, tone);
  EXPECT_TRUE(playsAt(0.8));
  const struct {
    float volume;
    bool isMuted;
    double gain;
  } steps[] = {{0.8, true, 0}, {0.3, false, 0.3}, {-0.2, false, 0}, {1.5, false, 1}};
  for (const auto& [volume, isMuted, gain] : steps) {
    player_->setVolume(volume);
    player_->setMuted(isMuted);
    EXPECT_TRUE(playsAt(gain)) << volume;
  }
  player_->stop();
  player_.reset();
  EXPECT_TRUE(waitUntil([] { return countOf("sink-inputs") == 0; }));
}

TEST_F(AudioPlayerTest, StartsWithTheThirdWholePayloadAndLetsGoOfTheDeviceInSilence) {
  enqueue(2);
  player_->enqueue(Bytes(7000), 960);
  player_->enqueue(Bytes(8), 0);
  player_->enqueue(Bytes(8), INT64_MAX / 4 + 2);
  expectToHavePlayed(0);
  player_->enqueue(Bytes(8000), 960);
  expectToHavePlayed(1920);

  ASSERT_TRUE(waitUntil([] { return countOf("sink-inputs") == 0; }));
  const auto feeding = feed(player_, tone);
  EXPECT_TRUE(playsAt(0.8));
}

TEST_F(AudioPlayerTest, DropsWhatArrivesWhileMoreThan200MillisecondsWait) {
  server_->signal(SIGSTOP);
  enqueue(100);
  runFor(200ms);
  server_->signal(SIGCONT);
  expectToHavePlayed(9600 + 480);
}

TEST_F(AudioPlayerTest, NoSampleIsLouderThanTheVolume) {
  const Bytes hostile = audioPayload::encode({std::vector(480, 1e30f), std::vector(480, NAN)});
  player_->setVolume(0.25);
  const auto feeding = mainQueue().repeat(5ms, [&] { player_->enqueue(hostile, 480); });
  EXPECT_TRUE(
      outputComesTo([](auto samples) { return std::abs(samples[0] - 0.25) < 0.001 && samples[1] == 0; }));
}

TEST_F(AudioPlayerTest, OutlivesAMissingAndAKilledServer) {
  const auto feeding = feed(player_, tone);
  killServer();
  for (int round = 0; round < 2; ++round) {
    runFor(300ms);
    played_->reset();
    expectToHavePlayed(0);
    startServer();
    ASSERT_TRUE(playsAt(0.8));
    killServer();
  }
}

}  // namespace
}  // namespace qel::test
