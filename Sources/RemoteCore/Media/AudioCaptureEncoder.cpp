/*
 * Captured sound moves onto the encoder's queue, is resampled into stereo planes and leaves as a
 * numbered payload. The converter is kept from buffer to buffer and replaced when the source
 * format changes.
 */
#include "RemoteCore/Media/AudioCaptureEncoder.h"

#include <stdexcept>

#include "RemoteCore/Media/AudioPayload.h"

namespace qel {

std::shared_ptr<AudioCaptureEncoder> AudioCaptureEncoder::create(int sampleRate,
                                                                 std::uint32_t startingSequence) {
  return std::shared_ptr<AudioCaptureEncoder>(new AudioCaptureEncoder(sampleRate, startingSequence));
}

AudioCaptureEncoder::AudioCaptureEncoder(int sampleRate, std::uint32_t startingSequence)
    : sampleRate_(sampleRate), sequence_(startingSequence) {}

void AudioCaptureEncoder::consume(SoundBuffer buffer) {
  queue_.post(weakly(this, [this, buffer = std::move(buffer)] { encode(buffer); }));
}

void AudioCaptureEncoder::encode(const SoundBuffer& buffer) {
  if (buffer.samples.empty()) return;
  if (!converter_ || buffer.format != sourceFormat_) {
    sourceFormat_ = buffer.format;
    converter_ = SoundConverter::create(sourceFormat_, sampleRate_);
    // `converter_` stays null here, so the next buffer tries to create it again.
    if (!converter_) return;
  }

  StereoPlanes planes;
  try {
    planes = converter_->convert(buffer.samples);
  } catch (const std::runtime_error& error) {
    if (onError) onError(std::string("音频重采样失败：") + error.what());
    return;
  }
  // The number goes up after this test, so failed or empty conversions leave no gap in the
  // sequence.
  if (planes.left.empty()) return;

  ++sequence_;
  if (onPayload) onPayload(audioPayload::encode(planes), std::ssize(planes.left), sequence_);
}

}  // namespace qel
