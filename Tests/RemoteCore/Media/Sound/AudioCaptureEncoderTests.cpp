#include "RemoteCore/Media/AudioCaptureEncoder.h"

#include "RemoteCore/Media/AudioPayload.h"
#include "SoundFixture.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

class AudioCaptureEncoderTest : public testing::Test {
 protected:
  struct Payload {
    Bytes bytes;
    std::int64_t frames;
    std::uint32_t sequence;
  };

  AudioCaptureEncoderTest() {
    encoder_->onPayload = [this](Bytes bytes, std::int64_t frames, std::uint32_t sequence) {
      mainQueue().post([=, this] { payloads_.push_back({bytes, frames, sequence}); });
    };
  }

  std::vector<Payload> payloads_;
  std::shared_ptr<AudioCaptureEncoder> encoder_ = AudioCaptureEncoder::create(48000, UINT32_MAX);
};

TEST_F(AudioCaptureEncoderTest, WritesLeftThenRightAndNumbersOnlyWhatItSends) {
  encoder_->consume({desktopSoundFormat, {1, -2, 0.5, 0}});
  encoder_->consume({desktopSoundFormat, {}});
  encoder_->consume({{.sampleRate = 0, .channels = 2}, {1, 1}});
  encoder_->consume({{.sampleRate = 192000, .channels = 2}, {1, 1}});
  encoder_->consume({{.sampleRate = 48000, .channels = 1}, {1, 1, 1}});
  ASSERT_TRUE(waitUntil([&] { return payloads_.size() == 2; }));

  EXPECT_EQ(payloads_[0].bytes, (Bytes{0, 0, 0x80, 0x3f, 0, 0, 0, 0x3f, 0, 0, 0, 0xc0, 0, 0, 0, 0}));
  EXPECT_EQ(payloads_[0].frames, 2);
  EXPECT_EQ(payloads_[0].sequence, 0u);
  EXPECT_EQ(payloads_[1].bytes.size(), 24u);
  EXPECT_EQ(payloads_[1].sequence, 1u);
}

TEST_F(AudioCaptureEncoderTest, ResamplesAcrossBuffersWithoutLosingFrames) {
  constexpr Tone tone{400, 1000};
  for (int i = 0; i < 20; ++i) encoder_->consume({{44100, 2}, tone.interleaved(441, 44100)});
  ASSERT_TRUE(waitUntil([&] { return payloads_.size() == 20; }));

  std::vector<float> samples;
  for (const auto& [bytes, frames, sequence] : payloads_) {
    for (int i = 0; i < 2 * frames; ++i) samples.push_back(audioPayload::sample(bytes, frames, i % 2, i / 2));
  }
  EXPECT_NEAR(samples.size() / 2, 9600, 16);
  EXPECT_TRUE(endsWith(samples, tone));
}

}  // namespace
}  // namespace qel::test
