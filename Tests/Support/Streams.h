#pragma once

#include <cstring>
#include <future>
#include <vector>

#include "RemoteCore/Media/VideoEncoder.h"
#include "RemoteCore/Wire/Datagrams.h"

// What a host would send, made by hand.
namespace qel::test {

template <class Header>
std::vector<Bytes> datagramsOf(const Header& header, ByteSpan payload) {
  std::vector<Bytes> datagrams;
  cutIntoDatagrams(header, payload, [&](ByteSpan datagram) {
    datagrams.push_back(toBytes(datagram));
    return true;
  });
  return datagrams;
}

/// One datagram, whether or not its header tells the truth.
template <class Header>
Bytes datagramOf(const Header& header, ByteSpan chunk) {
  auto datagram = header.encode();
  datagram.insert(datagram.end(), chunk.begin(), chunk.end());
  return datagram;
}

struct Clip {
  VideoFormat format;
  std::vector<EncodedVideoFrame> frames;
};

/// Encodes one picture for each grey, with moving stripes in its lower half. Only the first is a keyframe.
inline Clip encodeClip(VideoCodec codec, PixelSize size, const std::vector<std::uint8_t>& greys) {
  Clip clip;
  const auto finished = std::make_shared<std::promise<void>>();
  const auto isFinished = finished->get_future();
  const auto encoder = VideoEncoder::create(size.width, size.height, 60, 4'000'000, codec, true);
  encoder->onParameterSets = [&](const VideoFormat& format) { clip.format = format; };
  encoder->onEncodedFrame = [&, finished](EncodedVideoFrame frame) {
    clip.frames.push_back(std::move(frame));
    if (clip.frames.size() == greys.size()) finished->set_value();
  };
  for (int index = 0; const auto grey : greys) {
    const auto picture = std::make_shared<PixelBuffer>(PixelFormat::yuv420, size);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        picture->plane(0)[y * picture->stride(0) + x] = y < size.height / 2 ? grey : (x + index) * y;
      }
    }
    for (const int plane : {1, 2})
      std::memset(picture->plane(plane), 128, picture->stride(plane) * size.height / 2);
    encoder->encode(picture, ++index * 16ms);
  }
  isFinished.wait();
  return clip;
}

}  // namespace qel::test
