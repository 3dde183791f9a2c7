/*
 * Plays known sounds through an AudioPlayer into a private PulseAudio server and judges the player
 * by what comes out. Payloads go in at a steady pace through feed or in a burst through enqueue,
 * and a parec process records the output named first. The helpers turn its bytes into samples and
 * poll them until a condition holds or the wait runs out. A frame counter shared with the player
 * tells in addition whether time goes by at the device, even when nothing can be heard.
 */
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
  // The counter is attached before the first payload is queued, so it covers the playback from its
  // start.
  AudioPlayerTest() { player_->frameCounter = played_; }

  /// What the output has played since the recorder began, interleaved.
  static std::vector<float> recorded(const Process& recorder) {
    const std::string bytes = recorder.output();
    // A frame is two floats, eight bytes. The division drops a frame that has arrived in part: 20
    // bytes give 4 samples.
    std::vector<float> samples(bytes.size() / 8 * 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }
  static Process record() {
    return Process("exec parec -d first.monitor --format=float32le --rate=48000 --latency-msec=20");
  }
  /// Frames in which either side can be heard.
  static std::size_t audibleFrames(std::span<const float> samples) {
    std::size_t frames = 0;
    for (std::size_t at = 0; at + 1 < samples.size(); at += 2) {
      // The comparison adds 1 or 0. The threshold is 2 percent of the tone's amplitude of 0.25.
      frames += std::max(std::abs(samples[at]), std::abs(samples[at + 1])) > 0.005;
    }
    return frames;
  }

  /// Records the output until what it played last satisfies the condition.
  [[nodiscard]] static bool outputComesTo(const std::function<bool(std::span<const float>)>& condition) {
    const Process recorder = record();
    return waitUntil([&] {
      const auto samples = recorded(recorder);
      // 4800 samples are 2400 frames, 50 ms. Looking at the newest ones alone lets a change of
      // volume show once the older sound has passed, and the size check keeps last() within the
      // recording.
      return samples.size() >= 4800 && condition(std::span(samples).last(4800));
    });
  }

  [[nodiscard]] static bool playsAt(double gain) {
    return outputComesTo([&](auto samples) { return endsWith(samples, tone, gain); });
  }

  void enqueue(int count) {
    // The payloads of 10 ms go in at once, without pacing, so a count of 100 hands over a whole
    // second of sound.
    for (int i = 0; i < count; ++i) player_->enqueue(tone.payload(), 480);
  }

  /// Waits until the recording has heard that many frames and then some time more. Where both sides of the
  /// tone cross zero together, about one frame in a hundred is too quiet to count.
  static void expectToHear(const Process& recorder, std::size_t frames) {
    const double margin = frames * 0.02;
    EXPECT_TRUE(waitUntil([&] { return audibleFrames(recorded(recorder)) >= frames - margin; }));
    // Surplus sound would come after the expected frames, so the count is taken again later and
    // must still be near.
    runFor(500ms);
    EXPECT_NEAR(audibleFrames(recorded(recorder)), frames, margin);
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
    // A volume outside 0 to 1 is expected to act like the nearest limit, and muting to win over
    // the volume.
    double gain;
  } steps[] = {{0.8, true, 0}, {0.3, false, 0.3}, {-0.2, false, 0}, {1.5, false, 1}};
  for (const auto& [volume, isMuted, gain] : steps) {
    player_->setVolume(volume);
    player_->setMuted(isMuted);
    EXPECT_TRUE(playsAt(gain)) << volume;
  }
  // A server that has stopped plays nothing, silence included.
  server_->signal(SIGSTOP);
  const auto beforeStop = played_->read();
  runFor(1s);
  // A running device would take 48000 frames in this second. Up to 200 ms may still be counted
  // after the stop.
  EXPECT_LT(played_->read() - beforeStop, 9600u);
  server_->signal(SIGCONT);
  EXPECT_TRUE(playsAt(1));
  player_->stop();
  // The feeding source is still in scope but refers to the player weakly, so it does not keep the
  // stream open.
  player_.reset();
  EXPECT_TRUE(waitUntil([] { return countOf("sink-inputs") == 0; }));
}

TEST_F(AudioPlayerTest, StartsWithTheThirdWholePayloadAndLetsGoOfTheDeviceInSilence) {
  const Process recorder = record();
  enqueue(2);
  Bytes cut = tone.payload(960);
  cut.resize(7000);
  player_->enqueue(cut, 960);
  player_->enqueue(Bytes(8), 0);
  // At eight bytes a frame, 2^61 + 1 frames make 2^64 + 8 bytes, which wraps to 8 in 64 bits, just
  // the size of this payload. A size check that multiplies would accept it.
  player_->enqueue(Bytes(8), INT64_MAX / 4 + 2);
  // The device counts its frames from the start, although the pre-roll gives it nothing to play yet.
  EXPECT_TRUE(waitUntil([&] { return played_->read() >= 4800; }));
  // Had one of the three malformed payloads counted, the two good ones would have reached the
  // pre-roll and be audible.
  EXPECT_EQ(audibleFrames(recorded(recorder)), 0u);
  enqueue(1);
  expectToHear(recorder, 3 * 480);

  ASSERT_TRUE(waitUntil([] { return countOf("sink-inputs") == 0; }));
  const auto letGo = played_->read();
  runFor(500ms);
  EXPECT_GT(played_->read(), letGo + 9600) << "the silence goes on after the device was let go";
  // Having let go of the device, the same player must take it up again when payloads return.
  const auto feeding = feed(player_, tone);
  EXPECT_TRUE(playsAt(0.8));
}

TEST_F(AudioPlayerTest, DropsWhatArrivesWhileMoreThan200MillisecondsWait) {
  const Process recorder = record();
  // The recorder must be connected before the server stops, or the start of the burst could be
  // missed.
  ASSERT_TRUE(waitUntil([&] { return !recorded(recorder).empty(); }));
  server_->signal(SIGSTOP);
  enqueue(100);
  runFor(200ms);
  server_->signal(SIGCONT);
  // Of the 100 payloads, 20 fill the 9600 frames of 200 ms. At that point no more than 200 ms
  // wait, so the 21st still gets in, and the rest are dropped.
  expectToHear(recorder, 9600 + 480);
}

TEST_F(AudioPlayerTest, NoSampleIsLouderThanTheVolume) {
  const Bytes hostile = audioPayload::encode({std::vector(480, 1e30f), std::vector(480, NAN)});
  // The left side must be held to full scale times the volume, 1 * 0.25, and the NaN on the right
  // must become silence.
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
    // The first pause lets the loss of the server take effect, so that frames counted before it do
    // not spoil the check.
    played_->reset();
    runFor(300ms);
    EXPECT_EQ(played_->read(), 0u) << "no frames go by without a device";
    startServer();
    ASSERT_TRUE(playsAt(0.8));
    killServer();
  }
}

}  // namespace
}  // namespace qel::test
