#pragma once

#include <memory>
#include <optional>

#include "RemoteCore/Client/AudioReassembler.h"
#include "RemoteCore/Client/ClientContext.h"
#include "RemoteCore/Media/AudioPlayer.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "RemoteCore/Wire/LockedCounter.h"

namespace qel {

/// The sound's way through one connection: socket, reassembler, player.
///
/// Make it with std::make_shared and call it on the control queue. Dropping it ends the sound.
class AudioReceiver : public std::enable_shared_from_this<AudioReceiver> {
 public:
  /// Opens the socket. Throws SocketError.
  explicit AudioReceiver(SerialQueue audioQueue);

  std::uint16_t port() const { return socket_->localPort(); }

  void start(std::uint64_t token, bool isEnabled);
  /// The host's switch; after `start`. What the player has queued plays out.
  void setEnabled(bool isEnabled);
  void setLoudness(bool isMuted, float volume);
  void takeStats(ClientStats& stats);

 private:
  void receive(ByteSpan datagram);

  const SerialQueue queue_;
  const std::shared_ptr<UDPChannel> socket_;
  /// Leaves the sound device alone until its first payload.
  const std::shared_ptr<AudioPlayer> player_ = AudioPlayer::create();
  LockedCounter payloads_;
  std::optional<AudioReassembler> reassembler_;  // Owned by the audio queue.
};

}  // namespace qel
