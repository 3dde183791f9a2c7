#include "RemoteCore/Host/AudioSender.h"

#include "RemoteCore/Wire/Datagrams.h"
#include "RemoteCore/Wire/PacketHeaders.h"

namespace qel {

std::function<void(SoundBuffer)> AudioSender::start() {
  context_.audioQueue.wait([this] {
    isReady_ = false;
    encoder_ = AudioCaptureEncoder::create(desktopSoundFormat.sampleRate, nextSequence_);
    const auto send = [this, generation = generation_](const Bytes& payload, auto frames, auto sequence) {
      if (generation == generation_) sendAudioPayload(payload, frames, sequence);
    };
    encoder_->onPayload = postingTo(context_.audioQueue, weakly(this, send));
    encoder_->onError = context_.logger("音频：");
  });
  return weakly(encoder_.get(),
                [encoder = encoder_.get()](SoundBuffer buffer) { encoder->consume(std::move(buffer)); });
}

void AudioSender::handleVideoReady() {
  context_.audioQueue.post(weakly(this, [this] { isReady_ = true; }));
}

void AudioSender::stop() {
  context_.audioQueue.wait([this] { ++generation_; });
  encoder_.reset();
}

void AudioSender::sendAudioPayload(ByteSpan payload, std::int64_t frames, std::uint32_t sequence) {
  nextSequence_ = sequence + 1;
  if (!isReady_) return;
  const AudioPacketHeader header{
      .seq = sequence, .frames = static_cast<std::uint32_t>(frames), .token = token_};
  cutIntoDatagrams(header, payload, sendDatagram_);
}

}  // namespace qel
