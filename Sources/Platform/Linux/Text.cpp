#include "Platform/Text.h"

#include <fmt/format.h>

#include <unicode/normalizer2.h>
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

constexpr auto unlimited = std::numeric_limits<std::size_t>::max();

Prefix measureCharacters(std::string_view text, std::size_t limit, std::size_t maxBytes = unlimited) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUTextPointer source(utext_openUTF8(nullptr, text.data(), std::ssize(text), &status));
  const icu::LocalUBreakIteratorPointer breaks(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  if (U_SUCCESS(status)) ubrk_setUText(breaks.getAlias(), source.getAlias(), &status);
  Prefix prefix;
  while (U_SUCCESS(status) && prefix.characters < limit) {
    const auto boundary = ubrk_next(breaks.getAlias());
    if (boundary == UBRK_DONE || static_cast<std::size_t>(boundary) > maxBytes) break;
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
  return measureCharacters(text, unlimited).characters;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  return text.size() <= count ? text : text.substr(0, measureCharacters(text, count).bytes);
}

std::string_view charactersWithinBytes(std::string_view text, std::size_t maxBytes) {
  return text.substr(0, measureCharacters(text, unlimited, maxBytes).bytes);
}

bool canonicallyEqual(std::string_view first, std::string_view second) {
  if (first == second) return true;
  UErrorCode status = U_ZERO_ERROR;
  const auto* const composer = icu::Normalizer2::getNFCInstance(status);
  const auto composed = [&](std::string_view text) {
    return composer->normalize(icu::UnicodeString::fromUTF8(text), status);
  };
  return composer && composed(first) == composed(second) && U_SUCCESS(status);
}

std::string withoutControlCharacters(std::string_view text) {
  std::string kept;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto start = offset;
    const auto codePoint = nextCodePoint(text, offset);
    if (codePoint < 0 || (U_GET_GC_MASK(codePoint) & (U_GC_CC_MASK | U_GC_CF_MASK))) continue;
    kept.append(text.substr(start, offset - start));
  }
  return kept;
}

std::string withControlCharactersShown(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const auto start = offset;
    const auto codePoint = nextCodePoint(text, offset);
    if (codePoint < 0) {
      shown.append("\uFFFD");
    } else if (codePoint == '\n') {
      shown.append("\\n");
    } else if (codePoint == '\r') {
      shown.append("\\r");
    } else if (codePoint == '\t') {
      shown.append("\\t");
    } else if (U_GET_GC_MASK(codePoint) & U_GC_CC_MASK) {
      shown.append(fmt::format("\\x{:02x}", codePoint));
    } else if (U_GET_GC_MASK(codePoint) & (U_GC_ZL_MASK | U_GC_ZP_MASK)) {
      shown.append(fmt::format("\\u{:04x}", codePoint));
    } else {
      shown.append(text.substr(start, offset - start));
    }
  }
  return shown;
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
