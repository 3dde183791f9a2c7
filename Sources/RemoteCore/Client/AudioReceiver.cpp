/*
 * Carries sound datagrams from a UDP socket through the reassembler to the player, and counts
 * whole payloads and played frames for the statistics.
 */
#include "RemoteCore/Client/AudioReceiver.h"

namespace qel {

AudioReceiver::AudioReceiver(SerialQueue audioQueue)
    : queue_(std::move(audioQueue)), socket_(std::make_shared<UDPChannel>(0, datagramBufferSize)) {
  player_->frameCounter = std::make_shared<LockedCounter>();
}

void AudioReceiver::start(std::uint64_t token, bool isEnabled) {
  // Comes before receiving starts, since `receive` uses the reassembler without checking that it
  // exists.
  reassembler_.emplace(token).setEnabled(isEnabled);
  socket_->startReceiving(queue_, weakly(this, [this](ByteSpan datagram) { receive(datagram); }));
}

void AudioReceiver::setEnabled(bool isEnabled) {
  // Waits, so that the captured reference is still valid when the audio queue runs this.
  queue_.wait([&] { reassembler_->setEnabled(isEnabled); });
}

void AudioReceiver::setLoudness(bool isMuted, float volume) {
  player_->setMuted(isMuted);
  player_->setVolume(volume);
}

void AudioReceiver::takeStats(ClientStats& stats) {
  // Each count covers the time since the last call, so it is a rate per second only if the calls
  // come once a second.
  stats.audioPacketsPerSecond = static_cast<double>(payloads_.readAndReset());
  stats.audioPlayedFramesPerSecond = static_cast<double>(player_->frameCounter->readAndReset());
}

void AudioReceiver::receive(ByteSpan datagram) {
  auto payload = reassembler_->receive(datagram, Clock::now());
  if (!payload) return;
  payloads_.add(1);
  player_->enqueue(std::move(payload->data), payload->header.frames);
}

}  // namespace qel
