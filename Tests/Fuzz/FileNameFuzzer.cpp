// Any name becomes one harmless path component. Input: the name.

#include <algorithm>

#include "Fuzz/Harness.h"
#include "RemoteCore/Transfer/ReceiveFolder.h"

namespace qel::fuzz {

std::vector<Bytes> seeds() {
  // Each piece has 17 bytes, so 16 pieces make 272. The limit of 240 falls inside the three bytes
  // of the fifteenth 字, where a plain cut would leave broken text.
  std::string longName;
  while (longName.size() < 260) longName += "字e\u0301👨\u200D👩";
  std::vector<Bytes> seeds;
  for (const auto* name :
       {"../../etc/passwd", "a:b/", ".\u200B.", "photo\u202Egnp.exe\u202C", longName.c_str()}) {
    seeds.push_back(toBytes(asBytes(name)));
  }
  return seeds;
}

void run(ByteSpan input) {
  const auto name = safeFileName(asText(input));
  require(!name.empty() && name != "." && name != ".." && name.size() <= 240, "it can name a file");
  require(isValidText(name), "it can be shown");
  // The byte is unsigned because a signed char would make each byte of a multi-byte character
  // negative, and so less than a space.
  const auto isHarmful = [](unsigned char byte) {
    return byte < ' ' || byte == 0x7F || byte == '/' || byte == ':';
  };
  require(std::ranges::none_of(name, isHarmful), "it holds no separator and no control character");
  for (const auto* disguise : {"\u200E", "\u200F", "\u202E\u202C", "\u2067\u2069"}) {
    // Only the first three bytes are searched for, which is the first character of each string.
    require(name.find(disguise, 0, 3) == std::string::npos, "it can't change the direction of writing");
  }
  require(safeFileName(name) == name, "a safe name stays as it is");
}

}  // namespace qel::fuzz
