#include <gmock/gmock.h>

#include <set>

#include "RemoteCore/Wire/Payloads.h"
#include "Support/Hex.h"

namespace qel::test {
namespace {

TEST(Auth, HMACMatchesRFC4231) {
  const std::string longKey(131, '\xAA');
  const struct {
    std::string key, message, digest;
  } vectors[] = {
      {std::string(20, '\x0B'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xAA'), std::string(50, '\xDD'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {std::string(asText(hex("0102030405060708090a0b0c0d0e0f10111213141516171819"))),
       std::string(50, '\xCD'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {longKey, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {longKey,
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
       "to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& [key, message, digest] : vectors)
    EXPECT_EQ(Auth::hmac(key, asBytes(message)), hex(digest));
  EXPECT_EQ(Auth::hmac({}, {}), hex("b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"));
}

TEST(Auth, TheProofCoversSaltTokensAndLabelInThatOrder) {
  const AuthAcceptance acceptance{.sessionToken = 1, .streams = {{2, 3, 4}}};
  const auto message = hex("AABB 0000000000000001 0000000000000002 0000000000000003 0000000000000004");
  EXPECT_EQ(acceptance.expectedProof("code", hex("AABB")),
            Auth::hmac("code", asBytes(std::string(asText(message)) + "qel-host-proof-v2")));
}

TEST(Auth, ComparisonSeesEveryByteAndTheLength) {
  EXPECT_TRUE(Auth::constantTimeEqual({}, {}));
  EXPECT_TRUE(Auth::constantTimeEqual(hex("0102"), hex("0102")));
  for (const auto* other : {"0002", "0103", "0003", "01", "010200"}) {
    EXPECT_FALSE(Auth::constantTimeEqual(hex("0102"), hex(other))) << other;
  }
}

TEST(Auth, CodesAreGroupedAndUseTheWholeAlphabet) {
  std::set<std::string> codes;
  std::set<char> characters;
  for (int i = 0; i < 200; ++i) {
    const auto code = Auth::randomPassword();
    EXPECT_THAT(code, testing::MatchesRegex("([A-HJ-NP-Z2-9]{5}-){4}[A-HJ-NP-Z2-9]{5}"));
    codes.insert(code);
    characters.insert(code.begin(), code.end());
  }
  EXPECT_EQ(codes.size(), 200u);
  EXPECT_EQ(characters.size(), 33u);
}

}  // namespace
}  // namespace qel::test
