#include <gmock/gmock.h>

#include "RemoteCore/Transfer/ReceiveFolder.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

TEST(SafeFileName, LeavesOneVisibleComponentOfBoundedLength) {
  const std::string unnamed = "未命名文件", accent = "\u0301";
  const std::pair<std::string, std::string> cases[] = {
      {"报告 v2.tar.gz", "报告 v2.tar.gz"},
      {"../../etc/passwd", "passwd"},
      {"/etc/cron.d//", "cron.d"},
      {"/", "_"},
      {"a:b", "a_b"},
      {"", unnamed},
      {".", unnamed},
      {"a/..", unnamed},
      {".\u200B.", unnamed},
      {"\n\t\x7f\u0085", unnamed},
      {std::string("a\0b", 3), "ab"},
      {"photo\xE2\x80\xAEgpj.exe\xE2\x80\xAC", "photogpj.exe"},
      {repeated("文", 100), repeated("文", 80)},
      {repeated("a", 238) + "e" + accent, repeated("a", 238)},
      {"e" + repeated(accent, 200), unnamed},
      // Only the cut makes two dots of it.
      {"..e" + repeated(accent, 200), unnamed},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(safeFileName(name), safe) << name;
}

TEST(ReceiveFolder, IsMadeAgainAndMadePrivateByEveryCall) {
  const auto folder = fs::path(getenv("HOME")) / "Downloads" / "QEL远程接收";
  fs::remove_all(folder.parent_path());
  ASSERT_EQ(defaultTransferDirectory(), folder);
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);

  fs::permissions(folder, fs::perms::all);
  defaultTransferDirectory();
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

}  // namespace
}  // namespace qel::test
