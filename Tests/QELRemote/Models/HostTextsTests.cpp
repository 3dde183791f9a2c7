#include <gtest/gtest.h>

#include "QELRemote/Models/HostTexts.h"

namespace qel::hostTexts {
namespace {

TEST(HostTexts, PrefersARoutableAddress) {
  EXPECT_EQ(primaryAddress({"169.254.3.4", "192.168.1.5"}), "192.168.1.5");
  EXPECT_EQ(primaryAddress({"169.254.3.4"}), "169.254.3.4");
  EXPECT_EQ(primaryAddress({}), "127.0.0.1");
  EXPECT_EQ(otherAddresses({"192.168.1.5"}), "");
  EXPECT_EQ(otherAddresses({"192.168.1.5", "10.0.0.2", "169.254.3.4"}), "其他地址：10.0.0.2  169.254.3.4");
}

TEST(HostTexts, AddsTheLocalDomainOnce) {
  EXPECT_EQ(localName("box"), "box.local");
  EXPECT_EQ(localName("box.local"), "box.local");
  EXPECT_EQ(localName("box.LOCAL"), "box.LOCAL.local");
}

TEST(HostTexts, SplitsOnlySixCharacterCodes) {
  EXPECT_EQ(revealedPassword("123456"), "123 456");
  EXPECT_EQ(revealedPassword("12345"), "12345");
}

TEST(HostTexts, RoundsRatesAndCutsPoints) {
  EXPECT_EQ(stats({}).values(), QVariantList({"分辨率", "", "0", "0.0", "—"}));
  const HostStats live{
      .captureFPS = 59.6, .sentMbps = 12.345, .width = 1920, .height = 1080, .codec = "HEVC"};
  EXPECT_EQ(stats(live).values(), QVariantList({"HEVC", "", "60", "12.3", "1920×1080"}));
  EXPECT_EQ(display({.pixelWidth = 2879, .pixelHeight = 1800, .pointWidth = 1439.5})["detail"],
            "2879 × 1800 · 1439pt");
}

}  // namespace
}  // namespace qel::hostTexts
