#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts are UTF-8. A character is what a reader sees as one: an extended grapheme cluster.
namespace qel {

/// Replaces each maximal ill-formed sequence with U+FFFD.
std::string repairUTF8(std::string_view bytes);

std::size_t characterCount(std::string_view text);
std::string_view firstCharacters(std::string_view text, std::size_t count);
/// As many whole characters from the start as fit into `maxBytes`.
std::string_view charactersWithinBytes(std::string_view text, std::size_t maxBytes);

/// Whether the texts read the same, as "é" does whether it is one code point or two.
bool canonicallyEqual(std::string_view first, std::string_view second);

/// Without control and format characters (Cc and Cf), and without ill-formed bytes.
std::string withoutControlCharacters(std::string_view text);

/// Control characters and line separators written out, as "\\n" or "\\x1b", so that a text of a peer
/// stays on one line and can't pass for another. Ill-formed bytes become U+FFFD.
std::string withControlCharactersShown(std::string_view text);

/// Without white space and line breaks at either end.
std::string_view trimWhitespace(std::string_view text);

}  // namespace qel
