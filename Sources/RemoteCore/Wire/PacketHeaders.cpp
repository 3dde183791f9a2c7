/*
 * Writes and reads the fixed big-endian headers in front of video and audio datagrams. Both start
 * with a four-byte magic, a version byte and a flags byte; the remaining fields are stored and
 * loaded by shared templates. The order of arguments is the wire order, so `write` and `decode` of
 * a header must list the same fields alike.
 */
#include "RemoteCore/Wire/PacketHeaders.h"

#include "RemoteCore/Wire/ByteIO.h"

namespace qel {
namespace {

constexpr std::uint8_t version = 1;
constexpr std::size_t flagsOffset = 5;

// Each argument's type sets its width on the wire, and the fold runs left to right.
template <class... Fields>
void storeFields(std::uint8_t* cursor, Fields... fields) {
  ((storeBigEndian(cursor, fields), cursor += sizeof fields), ...);
}

/// Loads the fields that follow the flags byte.
template <class... Fields>
void loadFields(ByteSpan datagram, Fields&... fields) {
  const auto* cursor = datagram.data() + flagsOffset + 1;
  ((fields = loadBigEndian<Fields>(cursor), cursor += sizeof fields), ...);
}

template <class Header>
bool beginsWithHeader(ByteSpan datagram) {
  // The size test comes first because the loads after it need those bytes.
  return datagram.size() >= Header::size && loadBigEndian<std::uint32_t>(datagram.data()) == Header::magic &&
         datagram[4] == version;
}

template <class Header>
Bytes encoded(const Header& header) {
  Bytes bytes(Header::size);
  header.write(std::span(bytes).template first<Header::size>());
  return bytes;
}

}  // namespace

void VideoPacketHeader::write(std::span<std::uint8_t, size> into) const {
  // 4 + 1 + 1 + 4 + 8 + 2 + 2 + 8 bytes make the 30 of `size`; a new field must raise it too.
  storeFields(into.data(), magic, version, std::uint8_t{keyframe}, frameID, ptsMicros, chunkIndex, chunkCount,
              token);
}

Bytes VideoPacketHeader::encode() const {
  return encoded(*this);
}

std::optional<std::pair<VideoPacketHeader, ByteSpan>> VideoPacketHeader::decode(ByteSpan datagram) {
  if (!beginsWithHeader<VideoPacketHeader>(datagram)) return std::nullopt;
  // Only the lowest bit counts; the other flag bits are ignored.
  VideoPacketHeader header{.keyframe = (datagram[flagsOffset] & 1) != 0};
  loadFields(datagram, header.frameID, header.ptsMicros, header.chunkIndex, header.chunkCount, header.token);
  // The payload is a view into `datagram`, so it must not outlive those bytes.
  return std::pair(header, datagram.subspan(size));
}

void AudioPacketHeader::write(std::span<std::uint8_t, size> into) const {
  storeFields(into.data(), magic, version, std::uint8_t{0}, seq, frames, chunkIndex, chunkCount, token);
}

Bytes AudioPacketHeader::encode() const {
  return encoded(*this);
}

std::optional<std::pair<AudioPacketHeader, ByteSpan>> AudioPacketHeader::decode(ByteSpan datagram) {
  if (!beginsWithHeader<AudioPacketHeader>(datagram)) return std::nullopt;
  AudioPacketHeader header;
  loadFields(datagram, header.seq, header.frames, header.chunkIndex, header.chunkCount, header.token);
  return std::pair(header, datagram.subspan(size));
}

}  // namespace qel
