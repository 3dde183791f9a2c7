#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "RemoteCore/Media/AudioPlayer.h"
#include "Support/Process.h"

namespace qel::test {

/// One sine wave on each side. Multiples of 100 Hz fit a block of 10 ms, so such a block can be repeated.
struct Tone {
  static constexpr double amplitude = 0.25;
  int left;
  int right;

  std::vector<float> interleaved(int frames, int sampleRate = 48000) const;
  Bytes payload(int frames = 480) const;
};

/// How strong a frequency is in one channel of interleaved stereo at 48 kHz.
double level(std::span<const float> samples, int channel, int frequency);
/// Whether the last 50 ms hold the tone at this gain, each frequency on its own side only.
bool endsWith(std::span<const float> samples, Tone tone, double gain = 1);

/// Gives a player a tone at the pace of a host, for as long as it lives.
QueueSource feed(const std::shared_ptr<AudioPlayer>& player, Tone tone);

/// A sound server for each test, since some of them kill it. It has the outputs "first" and "second".
class SoundFixture : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override { startServer(); }

  void startServer();
  void killServer();
  /// Another program that plays the tone until it is dropped.
  static std::unique_ptr<Process> play(Tone tone);
  static int countOf(const std::string& serverObjects);

  std::optional<Process> server_;
};

}  // namespace qel::test
