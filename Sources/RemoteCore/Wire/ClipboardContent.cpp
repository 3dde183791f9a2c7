#include "RemoteCore/Wire/ClipboardContent.h"

#include <algorithm>

#include "Platform/Text.h"
#include "RemoteCore/Wire/ByteIO.h"

namespace qel {

Bytes ClipboardPayload::encode(const ClipboardContent& content) {
  ByteWriter writer;
  writer.u8(static_cast<std::uint8_t>(content.value.index()));
  if (const auto* text = content.asText()) writer.string(firstCharacters(*text, maxTextLength));
  if (const auto* image = content.asPNG()) writer.blob(*image, maxImageBytes);
  return writer.take();
}

std::optional<ClipboardContent> ClipboardPayload::decode(ByteSpan payload) {
  ByteReader reader(payload);
  const auto kind = reader.u8();
  if (kind == 0) {
    if (auto text = reader.string(maxTextLength)) return ClipboardContent::text(std::move(*text));
  } else if (kind == 1) {
    if (auto image = reader.blob(maxImageBytes)) return ClipboardContent::png(std::move(*image));
  }
  return std::nullopt;
}

std::string clipboardSummary(const ClipboardContent& content) {
  const auto* image = content.asPNG();
  if (!image) return "文本";
  return "图片（" + std::to_string(std::max<std::size_t>(1, image->size() / 1024)) + " KB）";
}

}  // namespace qel
