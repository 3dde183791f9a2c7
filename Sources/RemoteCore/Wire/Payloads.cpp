/*
 * Encodes and decodes the handshake and the small control payloads, field by field in wire order.
 * Each decoder runs a `ByteReader` over the payload; the longer ones read several fields first,
 * test the reader's error once, and only then dereference the results. An `authResult` starts with
 * a boolean that tells acceptance from refusal, so a receiver can try both decoders and at most
 * one gives a value.
 */
#include "RemoteCore/Wire/Payloads.h"

#include "Platform/Computer.h"
#include "RemoteCore/Wire/ByteIO.h"

namespace qel {
namespace {

// These five bound the strings and blobs that the decoders take from a peer; `maxWrittenBlob` is
// the bound passed when encoding.
constexpr std::size_t maxNameLength = 256;
constexpr std::size_t maxSecretLength = 64;
constexpr std::size_t maxReasonLength = 512;
constexpr std::size_t maxNoticeLength = 2048;
constexpr std::size_t maxDisplayListLength = 65536;
constexpr std::size_t maxWrittenBlob = 8 * 1024 * 1024;

std::optional<AuthAcceptance::Streams> readStreams(ByteReader& reader) {
  // The declarations are evaluated from left to right, which matches the order that
  // `AuthAcceptance::encode` writes.
  const auto video = reader.u64(), audio = reader.u64(), file = reader.u64();
  auto proof = reader.blob(maxSecretLength);
  // One missing field voids the whole group, so a caller never sees tokens without a proof.
  if (reader.error()) return std::nullopt;
  return AuthAcceptance::Streams{*video, *audio, *file, std::move(*proof)};
}

}  // namespace

std::string peerName() {
  auto name = computerName();
  return name.empty() ? "Mac" : name;
}

Bytes Hello::encode() const {
  return ByteWriter().u16(version).string(name).u16(videoPort).u16(audioPort).take();
}

std::variant<Hello, Hello::Fault> Hello::decode(ByteSpan payload) {
  ByteReader reader(payload);
  // A payload too short for a version reads as 0 and fails the range test below, so it counts as
  // unsupported, not malformed.
  const auto version = reader.u16().value_or(0);
  // Tested before the other fields are read, so a peer with an unknown version gets that answer
  // even if its remaining layout differs.
  if (version < 1 || version > Auth::currentProtocolVersion) return Fault::unsupportedVersion;
  auto name = reader.string(maxNameLength);
  const auto videoPort = reader.u16(), audioPort = reader.u16();
  if (reader.error()) return Fault::malformed;
  return Hello{version, std::move(*name), *videoPort, *audioPort};
}

Bytes AuthChallenge::encode() const {
  return ByteWriter().blob(salt, maxWrittenBlob).string(hostName).u16(version).take();
}

std::optional<AuthChallenge> AuthChallenge::decode(ByteSpan payload) {
  ByteReader reader(payload);
  auto salt = reader.blob(maxSecretLength);
  auto hostName = reader.string(maxNameLength);
  const auto version = reader.u16();
  if (reader.error()) return std::nullopt;
  return AuthChallenge{std::move(*salt), std::move(*hostName), *version};
}

Bytes AuthRefusal::encode() const {
  return ByteWriter().boolean(false).string(reason).take();
}

std::optional<AuthRefusal> AuthRefusal::decode(ByteSpan payload) {
  ByteReader reader(payload);
  // An empty optional also differs from `false`, so an empty payload is no refusal.
  if (reader.boolean() != false) return std::nullopt;
  return AuthRefusal{reader.string(maxReasonLength).value_or(wrongCode)};
}

Bytes AuthAcceptance::expectedProof(std::string_view password, ByteSpan salt) const {
  // The proof covers the tokens in this order, so host and controller must both keep it: session,
  // video, audio, file.
  const std::uint64_t tokens[] = {sessionToken, streams->videoToken, streams->audioToken, streams->fileToken};
  return Auth::hostProof(password, salt, tokens);
}

Bytes AuthAcceptance::encode() const {
  ByteWriter writer;
  writer.boolean(true).u64(sessionToken).string(hostName).boolean(audioEnabled).boolean(clipboardEnabled);
  // The list is a blob of its own, so a reader knows where it ends and where the optional streams
  // begin.
  writer.blob(DisplayInfo::encodeList(displays), maxWrittenBlob);
  // Without `streams` the payload simply ends here, and `decode` then finds them missing.
  if (streams) {
    writer.u64(streams->videoToken).u64(streams->audioToken).u64(streams->fileToken);
    writer.blob(streams->hostProof, maxWrittenBlob);
  }
  return writer.take();
}

std::optional<AuthAcceptance> AuthAcceptance::decode(ByteSpan payload) {
  ByteReader reader(payload);
  if (reader.boolean() != true) return std::nullopt;
  const auto token = reader.u64();
  auto hostName = reader.string(maxNameLength);
  const auto audio = reader.boolean(), clipboard = reader.boolean();
  const auto displays = reader.blob(maxDisplayListLength);
  // Must come before `readStreams`: up to here a missing field spoils the acceptance, while an
  // error after it only leaves `streams` empty.
  if (reader.error()) return std::nullopt;
  return AuthAcceptance{*token,
                        std::move(*hostName),
                        *audio,
                        *clipboard,
                        DisplayInfo::decodeList(*displays),
                        readStreams(reader)};
}

Bytes DisplayIDPayload::encode(std::uint32_t displayID) {
  return ByteWriter().u32(displayID).take();
}

std::optional<std::uint32_t> DisplayIDPayload::decode(ByteSpan payload) {
  // Empty when the payload has fewer than four bytes; any ID that can be read is passed on
  // unjudged.
  return ByteReader(payload).u32();
}

Bytes PingPayload::encode(std::uint64_t uptimeMicros) {
  return ByteWriter().u64(uptimeMicros).take();
}

std::optional<std::uint64_t> PingPayload::decode(ByteSpan payload) {
  return ByteReader(payload).u64();
}

Bytes FileHelloPayload::encode(std::uint64_t fileToken) {
  return ByteWriter().u64(fileToken).take();
}

std::optional<std::uint64_t> FileHelloPayload::decode(ByteSpan payload) {
  return ByteReader(payload).u64();
}

Bytes AudioConfigPayload::encode(bool audioEnabled) {
  return ByteWriter().boolean(audioEnabled).take();
}

std::optional<bool> AudioConfigPayload::decode(ByteSpan payload) {
  return ByteReader(payload).boolean();
}

Bytes NoticePayload::encode(std::string_view text) {
  return ByteWriter().string(text).take();
}

std::optional<std::string> NoticePayload::decode(ByteSpan payload) {
  return ByteReader(payload).string(maxNoticeLength);
}

}  // namespace qel
