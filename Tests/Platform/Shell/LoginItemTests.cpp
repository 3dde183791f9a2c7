/*
 * Writes the autostart entry under HOME and checks its quoting, its on and off state and its
 * errors.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "Platform/LoginItem.h"
#include "Support/Files.h"

namespace qel::test {
namespace {

const auto folder = std::filesystem::path(std::getenv("HOME")) / ".config/autostart";
const auto entry = folder / "org.qel.remote.desktop";

TEST(LoginItem, QuotesThePathAndObeysTheDesktopsSwitch) {
  loginItem::enable("/opt/a b/$x \"100%\"\\\nHidden=true");
  // The value is escaped twice, so $ becomes \\$ and a backslash four; % is doubled, and the line
  // break can't start a Hidden line.
  EXPECT_THAT(readFile(entry), testing::EndsWith(R"(Exec="/opt/a b/\\$x \\"100%%\\"\\\\\nHidden=true")"
                                                 "\n"));
  EXPECT_TRUE(loginItem::isEnabled());

  std::ofstream(entry, std::ios::app) << "Hidden=true\n";
  EXPECT_FALSE(loginItem::isEnabled());
  loginItem::enable("/usr/bin/true");
  EXPECT_TRUE(loginItem::isEnabled());
  loginItem::disable();
  EXPECT_FALSE(loginItem::isEnabled());
}

TEST(LoginItem, ReportsAnEntryThatCannotBeWritten) {
  // A folder with something in it can be neither overwritten nor deleted as a file.
  create_directories(entry / "in the way");
  EXPECT_THROW(loginItem::enable("/usr/bin/true"), std::system_error);
  EXPECT_THROW(loginItem::disable(), std::system_error);
  EXPECT_FALSE(loginItem::isEnabled());
  remove_all(folder);
}

}  // namespace
}  // namespace qel::test
