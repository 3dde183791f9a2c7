/*
 * Pins down the text helpers with tables of input and expected output, down to single bytes and
 * code points.
 */
#include <gtest/gtest.h>

#include "Platform/Text.h"

namespace qel::test {
namespace {

TEST(Text, RepairReplacesEachMaximalIllFormedSequence) {
  // A cut-off character gives one mark, as for F0 9F 98. C0 never begins a character and A0 can't
  // follow ED, so there each byte gets its own.
  const std::pair<const char*, const char*> cases[] = {
      {"远程", "远程"},
      {"a\xFFz", "a\uFFFDz"},
      {"\xE8\xBFz", "\uFFFDz"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"z\xF0\x9F\x98", "z\uFFFD"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(repairUTF8(bytes), text);
}

TEST(Text, CharactersAreWhatAReaderSees) {
  const std::string text = "e\u0301🇨🇳\r\n远";
  // An accented e, a flag of two code points, CR LF as one, and 远.
  EXPECT_EQ(characterCount(text), 4u);
  EXPECT_EQ(characterCount(""), 0u);
  EXPECT_EQ(firstCharacters(text, 2), "e\u0301🇨🇳");
  EXPECT_EQ(firstCharacters(text, 5), text);
}

TEST(Text, TrimmingKnowsUnicodeSpaces) {
  EXPECT_EQ(trimWhitespace("\u3000\t a 远\u00A0\r\n"), "a 远");
  EXPECT_EQ(trimWhitespace(" \n"), "");
}

TEST(Text, ControlCharactersAreShownAndTheRestKept) {
  // The explicit length keeps the NUL inside the string, and the split literal stops \xFF from
  // swallowing the b.
  const std::pair<std::string, std::string> cases[] = {
      {"控制端 a\u200Db é", "控制端 a\u200Db é"},
      {"x\n[HOST] y", R"(x\n[HOST] y)"},
      {"\r\t\x1b[2K\x7f", R"(\r\t\x1b[2K\x7f)"},
      {std::string("a\0b", 3), R"(a\x00b)"},
      {"\u0085\u2028\u2029", R"(\x85\u2028\u2029)"},
      {"a\xFF"
       "b",
       "a\uFFFDb"},
      {R"(already \n)", R"(already \n)"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(withControlCharactersShown(text), shown);
}

}  // namespace
}  // namespace qel::test
