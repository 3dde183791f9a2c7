#include <gmock/gmock.h>

#include "QELRemote/Models/SavedHostStore.h"
#include "Support/Keyring.h"

namespace qel {
namespace {

using testing::ElementsAre;

class SavedHostStoreTest : public testing::Test {
 protected:
  static std::vector<std::string> entries(const SavedHostStore& store) {
    std::vector<std::string> entries;
    for (const SavedHost& host : store.hosts())
      entries.push_back((host.name + '@' + host.address()).toStdString());
    return entries;
  }

  test::Keyring keyring;
  test::TemporaryFolder folder;
  Settings settings{folder.path() / "settings"};
};

TEST_F(SavedHostStoreTest, SameAddressAndPortIsOneDeviceThatSurvivesARestart) {
  SavedHostStore store(settings);
  EXPECT_TRUE(store.add("Studio", " mini.local\n", 17999, "FIRST"));
  EXPECT_TRUE(store.add("  ", "mini.local", 18999, ""));
  EXPECT_TRUE(store.add(" Office ", "MINI.local", 17999, " SECOND\n"));
  EXPECT_TRUE(store.add("Office", "mini.local", 17999, " "));
  store.add("Nowhere", " ", 17999, "THIRD");
  ASSERT_THAT(entries(store), ElementsAre("Office@mini.local:17999", "mini.local@mini.local:18999"));

  const SavedHostStore restarted(settings);
  EXPECT_EQ(restarted.hosts(), store.hosts());
  EXPECT_EQ(restarted.readCode(store.hosts()[0].id), "SECOND");
  EXPECT_EQ(restarted.readCode(store.hosts()[1].id), std::nullopt);
  EXPECT_EQ(test::shell("grep -r SECOND " + folder.path().string()).status, 1);
}

TEST_F(SavedHostStoreTest, RemovingADeviceDeletesItsCode) {
  SavedHostStore store(settings);
  store.add("A", "a", 1, "CODE-A");
  store.add("B", "b", 1, "CODE-B");
  const QUuid id = store.hosts()[0].id;
  store.remove(store.hosts()[0]);

  EXPECT_THAT(entries(SavedHostStore(settings)), ElementsAre("B@b:1"));
  EXPECT_EQ(store.readCode(id), std::nullopt);
  EXPECT_EQ(store.readCode(store.hosts()[0].id), "CODE-B");
}

TEST_F(SavedHostStoreTest, UnreadableEntriesCostOnlyThemselves) {
  settings.setText("qel.savedHosts", R"([
    {"id":"00000000-0000-4000-8000-00000000000A","name":"Late","host":"l","port":65535,"createdAt":9.5,"more":1},
    {"id":"00000000-0000-4000-8000-00000000000B","name":"Port","host":"p","port":65536,"createdAt":1},
    {"id":"nonsense","name":"Id","host":"i","port":1,"createdAt":1},
    {"id":"00000000-0000-4000-8000-00000000000C","name":7,"host":"n","port":1,"createdAt":1},
    {"id":"00000000-0000-4000-8000-00000000000D","name":"Undated","host":"u","port":1},
    null,
    {"id":"00000000-0000-4000-8000-00000000000E","name":"Early","host":"e","port":0,"createdAt":2}])");
  SavedHostStore(settings).add("New", "n", 2, "");

  EXPECT_THAT(entries(SavedHostStore(settings)), ElementsAre("Early@e:0", "Late@l:65535", "New@n:2"));
  EXPECT_THAT(*settings.text("qel.savedHosts"),
              testing::HasSubstr(R"("id":"00000000-0000-4000-8000-00000000000A")"));
}

}  // namespace
}  // namespace qel
