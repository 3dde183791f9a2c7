#pragma once

#include <memory>
#include <optional>

#include "RemoteCore/Client/ClientContext.h"
#include "RemoteCore/Client/PictureSlot.h"
#include "RemoteCore/Client/VideoReassembler.h"
#include "RemoteCore/Media/VideoDecoder.h"
#include "RemoteCore/Transport/UDPChannel.h"
#include "RemoteCore/Wire/LockedCounter.h"

namespace qel {

/// The picture's way through one connection: socket, reassembler, decoder, delegate.
///
/// Make it with std::make_shared and call it on the control queue. The video queue only empties the socket
/// and joins frames: it is never held up, not even by making or ending a decoder.
class VideoReceiver : public std::enable_shared_from_this<VideoReceiver> {
 public:
  /// Opens the socket. Throws SocketError.
  explicit VideoReceiver(ClientContext context);

  std::uint16_t port() const { return socket_->localPort(); }

  /// Comes before everything below. `control` carries our answers and our requests for keyframes.
  void start(std::uint64_t token, std::shared_ptr<TCPConnection> control);
  /// Replaces the decoder; the old one stays when none can be made.
  void setFormat(const VideoFormat& format);
  /// From any thread.
  void wantKeyframe();
  void takeStats(ClientStats& stats);

  /// The delegate gets no more pictures, of this decoder or of those it replaced.
  void stopPictures();

 private:
  void install(std::shared_ptr<VideoDecoder> decoder);
  void receive(ByteSpan datagram);
  void requestKeyframeIfDue(Instant now);

  const ClientContext context_;
  const std::shared_ptr<UDPChannel> socket_;
  const std::shared_ptr<LockedCounter> decodedFrames_ = std::make_shared<LockedCounter>();
  std::shared_ptr<TCPConnection> control_;
  // Shared by every decoder of the connection: a replaced one still hands over what it was decoding.
  const std::shared_ptr<PictureSlot> pictures_;
  QueueSource trimTimer_;

  // Owned by the video queue.
  std::optional<VideoReassembler> reassembler_;
  std::shared_ptr<VideoDecoder> decoder_;
};

}  // namespace qel
