/*
 * Checks the JSON settings file: what survives the object that stored it, how values of the wrong
 * type read, what becomes of a file that can't be parsed or opened, and whether writers in threads
 * and processes keep each other's values. Getters return an empty optional for absent, so false
 * and 0 remain real values.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <thread>

#include "Platform/Settings.h"
#include "Support/Files.h"
#include "Support/Process.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

class SettingsTest : public testing::Test {
 protected:
  TemporaryFolder folder;
  const Settings settings{folder.path() / "settings.json"};
};

TEST_F(SettingsTest, ValuesOutliveTheObjectThatStoredThem) {
  ASSERT_TRUE(Settings().setBoolean("flag", false));
  // Too fine for a double, whose next value after 1 << 60 is 256 higher, so it must be kept as an
  // integer.
  ASSERT_TRUE(Settings().setInteger("number", (1LL << 60) + 1));
  ASSERT_TRUE(Settings().setText("text", "[\"远程\"]\n"));
  ASSERT_TRUE(Settings().setText("gone", "x"));
  ASSERT_TRUE(Settings().remove("gone"));

  // The default constructor has to use this same path, or nothing would be found.
  const Settings stored(std::filesystem::path(getenv("HOME")) / ".config/org.qel.remote/settings.json");
  EXPECT_EQ(stored.boolean("flag"), false);
  EXPECT_EQ(stored.integer("number"), (1LL << 60) + 1);
  EXPECT_EQ(stored.text("text"), "[\"远程\"]\n");
  EXPECT_EQ(stored.text("gone"), std::nullopt);
}

TEST_F(SettingsTest, AValueOfAnotherTypeReadsAsAbsent) {
  folder.write("settings.json",
               R"({"one": 1, "zero": 0, "yes": true, "digits": "60", "half": 0.5, "huge": 1e30})");
  EXPECT_EQ(settings.integer("one"), 1);
  EXPECT_EQ(settings.integer("zero"), 0);
  for (const auto* key : {"yes", "digits", "half", "huge", "absent"})
    EXPECT_FALSE(settings.integer(key)) << key;
  // EXPECT_FALSE tests that the optional is empty, not that its value is false.
  for (const auto* key : {"one", "digits", "absent"}) EXPECT_FALSE(settings.boolean(key)) << key;
  for (const auto* key : {"one", "yes", "absent"}) EXPECT_FALSE(settings.text(key)) << key;
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideAndAFailedWriteIsTold) {
  folder.write("settings.json", R"({"a": 1,)");
  EXPECT_EQ(settings.integer("a"), std::nullopt);
  // A write starts over with an empty set of values, and the damaged text is kept beside it.
  EXPECT_TRUE(settings.setInteger("b", 2));
  EXPECT_EQ(settings.integer("b"), 2);
  EXPECT_EQ(readFile(folder.path() / "settings.json.damaged"), R"({"a": 1,)");

  // Its parent is a regular file, so no folder can be made there.
  EXPECT_FALSE(Settings(settings.file() / "below-a-file.json").setInteger("b", 2));
}

TEST_F(SettingsTest, AFileThatCannotBeOpenedIsNotTakenForDamaged) {
  // Not even root can open a socket; it stands for a sound file while we are out of descriptors.
  ASSERT_EQ(mknod(settings.file().c_str(), S_IFSOCK | 0600, 0), 0);
  EXPECT_FALSE(settings.setInteger("b", 2));
  EXPECT_TRUE(std::filesystem::is_socket(settings.file()));
}

TEST_F(SettingsTest, WritersInSeveralThreadsAndProcessesLoseNothing) {
  constexpr int writes = 15;
  const auto write = [](const Settings& target, const std::string& writer) {
    for (int i = 0; i < writes; ++i) {
      EXPECT_TRUE(target.setInteger(fmt::format("{}.{}", writer, i), i));
      // The writer's first value is read after each write, so a loss shows up early.
      EXPECT_EQ(target.integer(writer + ".0"), 0);
    }
  };
  // The second process is this same test.
  if (const char* const shared = getenv("SHARED_SETTINGS")) return write(Settings(shared), "process");

  Process other(fmt::format("SHARED_SETTINGS={} /proc/{}/exe --gtest_filter=*.{}", settings.file().string(),
                            getpid(), testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Threads start only once the process is writing, so that all three overlap; starting it takes a
  // while.
  ASSERT_TRUE(waitUntil([&] { return settings.integer("process.0").has_value(); }));
  { const std::jthread first(write, settings, "first"), second(write, settings, "second"); }
  ASSERT_TRUE(waitUntil([&] { return other.status().has_value(); }));
  EXPECT_EQ(other.status(), 0) << other.output();

  // All 45 values must be there: 15 from each of three writers.
  for (const auto* writer : {"process", "first", "second"}) {
    for (int i = 0; i < writes; ++i)
      EXPECT_EQ(settings.integer(fmt::format("{}.{}", writer, i)), i) << writer;
  }
}

}  // namespace
}  // namespace qel::test
