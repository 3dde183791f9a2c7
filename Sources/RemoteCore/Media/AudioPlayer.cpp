/*
 * Payloads are unpacked on the player's queue into one line of interleaved samples, from which the
 * device pulls through `render`. Nothing is rendered until the pre-roll is complete, and `reset`
 * makes it start over. Volume and mute are atomics read at rendering, so they also act on sound
 * already queued.
 */
#include "RemoteCore/Media/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "RemoteCore/Media/AudioPayload.h"

namespace qel {
namespace {

constexpr int prebufferCount = 3;
constexpr std::size_t maxQueuedFrames = 9600;
constexpr std::size_t channels = desktopSoundFormat.channels;

float clampOrZero(float value, float low, float high) {
  // Comparisons with a NaN are false, so `std::clamp` alone could let one through.
  return std::isnan(value) ? 0 : std::clamp(value, low, high);
}

}  // namespace

std::shared_ptr<AudioPlayer> AudioPlayer::create() {
  return std::shared_ptr<AudioPlayer>(new AudioPlayer);
}

void AudioPlayer::enqueue(Bytes payload, std::int64_t frames) {
  // Dividing the size avoids an overflow from multiplying `frames`. At 8 bytes a frame, 80 bytes
  // are enough for 10 frames.
  if (frames < 1 || payload.size() / audioPayload::bytesPerFrame < static_cast<std::size_t>(frames)) return;
  queue_.post(weakly(this, [this, payload = std::move(payload), frames] { schedule(payload, frames); }));
}

void AudioPlayer::stop() {
  queue_.post(weakly(this, [this] {
    output_.reset();
    reset();
  }));
}

void AudioPlayer::schedule(ByteSpan payload, std::size_t frames) {
  // Tested before adding, so the queue may pass the limit by one payload. Beyond it, a payload is
  // dropped whole.
  if (samples_.size() <= maxQueuedFrames * channels) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      for (std::size_t channel = 0; channel < channels; ++channel) {
        samples_.push_back(audioPayload::sample(payload, frames, channel, frame));
      }
    }
  }
  prerolled_ = std::min(prerolled_ + 1, prebufferCount);
  // Also during the pre-roll, which gives the device time to open.
  output().play();
}

std::vector<float> AudioPlayer::render(std::size_t limit) {
  // Running dry later doesn't bring the pre-roll back.
  if (prerolled_ < prebufferCount) return {};
  std::vector<float> rendered(std::min(limit, samples_.size()));
  const auto end = samples_.begin() + rendered.size();
  const float gain = isMuted_ ? 0 : clampOrZero(volume_, 0, 1);
  // The samples come from the peer, and none of them may be louder than the volume allows.
  std::transform(samples_.begin(), end, rendered.begin(),
                 [gain](float sample) { return gain * clampOrZero(sample, -1, 1); });
  samples_.erase(samples_.begin(), end);
  return rendered;
}

void AudioPlayer::reset() {
  samples_.clear();
  prerolled_ = 0;
}

SoundOutput& AudioPlayer::output() {
  if (output_) return *output_;
  // Held weakly, since the player owns the output and a strong reference back would keep both
  // alive.
  const auto renderIfAlive = [weak = weak_from_this()](std::size_t limit) {
    const auto player = weak.lock();
    return player ? player->render(limit) : std::vector<float>();
  };
  const auto count = weakly(this, [this](std::size_t frames) {
    if (frameCounter) frameCounter->add(frames);
  });
  return output_.emplace(queue_,
                         SoundOutput::Callbacks{renderIfAlive, weakly(this, [this] { reset(); }), count});
}

}  // namespace qel
