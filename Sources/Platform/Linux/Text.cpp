#include "Platform/Text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <limits>

#include "Platform/Bytes.h"

namespace qel {
namespace {

/// Reads the code point at `offset` and steps past it. Negative for an ill-formed sequence.
UChar32 nextCodePoint(std::string_view text, std::size_t& offset) {
  const std::uint8_t* bytes = asBytes(text).data();
  UChar32 codePoint = 0;
  U8_NEXT(bytes, offset, text.size(), codePoint);
  return codePoint;
}

struct Prefix {
  std::size_t characters = 0;
  std::size_t bytes = 0;
};

Prefix measureCharacters(std::string_view text, std::size_t limit) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUTextPointer source(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
  const icu::LocalUBreakIteratorPointer breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  if (U_SUCCESS(status)) ubrk_setUText(breaks.getAlias(), source.getAlias(), &status);
  Prefix prefix;
  while (U_SUCCESS(status) && prefix.characters < limit) {
    const auto boundary = ubrk_next(breaks.getAlias());
    if (boundary == UBRK_DONE) break;
    prefix = {prefix.characters + 1, static_cast<std::size_t>(boundary)};
  }
  return prefix;
}

}  // namespace

std::string repairUTF8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t copied = 0;
  for (std::size_t offset = 0; offset < bytes.size();) {
    const auto start = offset;
    if (nextCodePoint(bytes, offset) >= 0) continue;
    text.append(bytes.substr(copied, start - copied)).append("\uFFFD");
    copied = offset;
  }
  text.append(bytes.substr(copied));
  return text;
}

std::size_t characterCount(std::string_view text) {
  return measureCharacters(text, std::numeric_limits<std::size_t>::max()).characters;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(0, measureCharacters(text, count).bytes);
}

std::string_view trimWhitespace(std::string_view text) {
  std::size_t begin = 0, end = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto start = offset;
    if (u_isUWhiteSpace(nextCodePoint(text, offset))) continue;
    if (end == 0) begin = start;
    end = offset;
  }
  return text.substr(begin, end - begin);
}

}  // namespace qel
