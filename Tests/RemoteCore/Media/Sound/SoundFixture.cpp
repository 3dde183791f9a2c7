/*
 * Runs a private PulseAudio server with two null outputs, makes test tones and measures them. A
 * Tone becomes samples, then a payload, which feed hands to a player; play has ffmpeg make the
 * same tone for a separate program. level and endsWith find the tones again in recorded sound.
 * Server and clients meet at one socket path, which must be in the environment before a client
 * connects.
 */
#include "SoundFixture.h"

#include <fmt/format.h>

#include <algorithm>
#include <complex>
#include <filesystem>
#include <numbers>

#include "RemoteCore/Media/AudioPayload.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

// Making and measuring a tone share this angle. At 48 kHz, 400 Hz has made one full turn after 120
// frames.
double phase(int frequency, std::size_t frame, int sampleRate) {
  return 2 * std::numbers::pi * frequency * frame / sampleRate;
}

std::string socketPath() {
  return std::filesystem::temp_directory_path() / "sound-tests.socket";
}

}  // namespace

std::vector<float> Tone::interleaved(int frames, int sampleRate) const {
  std::vector<float> samples;
  for (int frame = 0; frame < frames; ++frame) {
    for (int side : {left, right}) samples.push_back(amplitude * std::sin(phase(side, frame, sampleRate)));
  }
  return samples;
}

Bytes Tone::payload(int frames) const {
  StereoPlanes planes;
  int index = 0;
  for (float sample : interleaved(frames)) (index++ % 2 ? planes.right : planes.left).push_back(sample);
  return audioPayload::encode(planes);
}

double level(std::span<const float> samples, int channel, int frequency) {
  const std::size_t frames = samples.size() / 2;
  std::complex<double> sum;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    // Multiplying by a turning unit vector makes the wanted frequency add up, while others cancel
    // out over whole turns.
    sum += double(samples[2 * frame + channel]) * std::polar(1.0, phase(frequency, frame, 48000));
  }
  // A sine of amplitude 0.25 sums to 300 over 2400 frames, and 2 * 300 / 2400 gives 0.25 again.
  // There must be at least one frame.
  return 2 * std::abs(sum) / frames;
}

bool endsWith(std::span<const float> samples, Tone tone, double gain) {
  // In 50 ms, multiples of 20 Hz make whole turns, so the tones do not leak into each other's
  // levels.
  constexpr std::size_t window = 2 * 2400;
  if (samples.size() < window) return false;
  const auto isAt = [&](int channel, int frequency, double expected) {
    return std::abs(level(samples.last(window), channel, frequency) - expected * Tone::amplitude) < 0.002;
  };
  return isAt(0, tone.left, gain) && isAt(1, tone.right, gain) && isAt(1, tone.left, 0) &&
         isAt(0, tone.right, 0);
}

QueueSource feed(const std::shared_ptr<AudioPlayer>& player, Tone tone) {
  return mainQueue().repeat(
      10ms, [weak = std::weak_ptr(player), payload = tone.payload(), due = Clock::now()]() mutable {
        const auto player = weak.lock();
        // The clock sets the pace, not the timer: a first call that is 35 ms late enqueues four
        // payloads. Once the player is gone, nothing happens.
        for (; player && due < Clock::now(); due += 10ms) player->enqueue(payload, 480);
      });
}

void SoundFixture::SetUpTestSuite() {
  // The static makes this run once in the process, although several suites call it.
  [[maybe_unused]] static const int once = setenv("PULSE_SERVER", ("unix:" + socketPath()).c_str(), 1);
}

void SoundFixture::startServer() {
  // With exec the server takes the place of the shell, so signals sent to the process reach it. It
  // is killed when its parent dies and stays up without clients.
  server_.emplace(fmt::format(
      "DISPLAY= DBUS_SESSION_BUS_ADDRESS=disabled: exec setpriv --pdeathsig KILL pulseaudio -n "
      "--exit-idle-time=-1 --use-pid-file=no "
      "--disable-shm -L 'module-null-sink sink_name=first {0}' -L 'module-null-sink sink_name=second {0}' "
      "-L 'module-native-protocol-unix socket={1} auth-anonymous=1' 2>/dev/null",
      "rate=48000 norewinds=1", socketPath()));
  // The command succeeds once the server answers, so it serves as the readiness check as well as
  // the choice of output.
  ASSERT_TRUE(waitUntil([] { return shell("pactl set-default-sink first 2>&1").status == 0; }));
}

void SoundFixture::killServer() {
  server_->signal(SIGKILL);
  server_.reset();
}

std::unique_ptr<Process> SoundFixture::play(Tone tone) {
  return std::make_unique<Process>(fmt::format(
      "ffmpeg -nostdin -v quiet -f lavfi -i 'aevalsrc={0}*sin({1}*2*PI*t)|{0}*sin({2}*2*PI*t):s=48000' "
      "-f f32le - | pacat --format=float32le --rate=48000 2>/dev/null",
      Tone::amplitude, tone.left, tone.right));
}

int SoundFixture::countOf(const std::string& serverObjects) {
  // The short list has one line for each object.
  return std::ranges::count(shell("pactl list short " + serverObjects).output, '\n');
}

}  // namespace qel::test
