#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "RemoteCore/Wire/Auth.h"
#include "RemoteCore/Wire/DisplayInfo.h"

// The payloads of the handshake and of the small control messages. Decoders ignore trailing bytes.
namespace qel {

/// What this computer calls itself to a peer.
std::string peerName();

struct Hello {
  enum class Fault { unsupportedVersion, malformed };

  std::uint16_t version = Auth::currentProtocolVersion;
  std::string name;
  std::uint16_t videoPort = 0;
  std::uint16_t audioPort = 0;

  Bytes encode() const;
  static std::variant<Hello, Fault> decode(ByteSpan payload);
};

struct AuthChallenge {
  static constexpr std::size_t saltSize = 32;

  Bytes salt;
  std::string hostName;
  std::uint16_t version = Auth::currentProtocolVersion;

  Bytes encode() const;
  /// The salt's size and the version are the caller's to judge.
  static std::optional<AuthChallenge> decode(ByteSpan payload);
};

struct AuthRefusal {
  static constexpr const char* wrongCode = "连接码错误";

  std::string reason;

  Bytes encode() const;
  /// Empty unless the `authResult` is a refusal. An unreadable reason reads as `wrongCode`.
  static std::optional<AuthRefusal> decode(ByteSpan payload);
};

struct AuthAcceptance {
  /// What version 2 adds.
  struct Streams {
    std::uint64_t videoToken = 0;
    std::uint64_t audioToken = 0;
    std::uint64_t fileToken = 0;
    Bytes hostProof;
  };

  std::uint64_t sessionToken = 0;
  std::string hostName;
  bool audioEnabled = false;
  bool clipboardEnabled = false;
  std::vector<DisplayInfo> displays;
  std::optional<Streams> streams;

  /// What `hostProof` must be. Needs `streams`.
  Bytes expectedProof(std::string_view password, ByteSpan salt) const;

  Bytes encode() const;
  /// Empty for a refusal or a missing field up to the display list; `streams` is empty when any of it is
  /// missing.
  static std::optional<AuthAcceptance> decode(ByteSpan payload);
};

/// `selectDisplay` and `activeDisplay`.
struct DisplayIDPayload {
  static Bytes encode(std::uint32_t displayID);
  static std::optional<std::uint32_t> decode(ByteSpan payload);
};

/// `ping` and `pong`.
struct PingPayload {
  static constexpr std::size_t size = 8;
  static Bytes encode(std::uint64_t uptimeMicros);
  static std::optional<std::uint64_t> decode(ByteSpan payload);
};

struct FileHelloPayload {
  static Bytes encode(std::uint64_t fileToken);
  static std::optional<std::uint64_t> decode(ByteSpan payload);
};

struct AudioConfigPayload {
  static Bytes encode(bool audioEnabled);
  static std::optional<bool> decode(ByteSpan payload);
};

struct NoticePayload {
  static Bytes encode(std::string_view text);
  static std::optional<std::string> decode(ByteSpan payload);
};

}  // namespace qel
