#pragma once

#include <optional>
#include <string>
#include <variant>

#include "Platform/Bytes.h"

namespace qel {

struct ClipboardContent {
  /// A text, or the bytes of a PNG image. An alternative's position is its kind on the wire.
  std::variant<std::string, Bytes> value;

  static ClipboardContent text(std::string text) { return {std::move(text)}; }
  static ClipboardContent png(Bytes image) { return {std::move(image)}; }

  /// Null when the content is of the other kind.
  const std::string* asText() const { return std::get_if<std::string>(&value); }
  const Bytes* asPNG() const { return std::get_if<Bytes>(&value); }

  bool operator==(const ClipboardContent&) const = default;
};

namespace ClipboardPayload {

/// The encoder counts characters against this, the decoder bytes.
constexpr std::size_t maxTextLength = 1'000'000;
constexpr std::size_t maxImageBytes = 12 * 1024 * 1024;

Bytes encode(const ClipboardContent& content);
std::optional<ClipboardContent> decode(ByteSpan payload);

}  // namespace ClipboardPayload

/// Describes the content for a log without giving it away.
std::string clipboardSummary(const ClipboardContent& content);

}  // namespace qel
