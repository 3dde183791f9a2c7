/*
 * Runs KeychainItem against a real keyring that can be locked, frozen, stopped and restarted. The
 * line to keep is between missing, where the keyring answered and has no usable value, and
 * unavailable, where nothing is known about the item.
 */
#include <gmock/gmock.h>

#include "Platform/Keychain.h"
#include "Support/Keyring.h"
#include "Support/Wait.h"

namespace qel::test {
namespace {

using Status = KeychainItem::Status;
using testing::FieldsAre;

class KeychainTest : public testing::Test {
 protected:
  void expectOutOfReach() {
    EXPECT_THAT(item.read(), FieldsAre(Status::unavailable, ""));
    EXPECT_FALSE(item.write("other"));
    EXPECT_FALSE(item.remove());
  }

  // Comes before the item, so the keyring is up first and goes last.
  Keyring keyring;
  const KeychainItem item{"host", "pairing-code"};
};

TEST_F(KeychainTest, KeepsEachItemApartAndAcrossARestart) {
  // One differs in the account alone, the other in the service alone.
  const KeychainItem otherAccount("host", "other"), otherService("savedhost", "pairing-code");
  EXPECT_EQ(item.read().status, Status::missing);
  ASSERT_TRUE(item.write("first"));
  ASSERT_TRUE(item.write("连接码"));
  ASSERT_TRUE(otherAccount.write("second"));
  EXPECT_EQ(otherService.read().status, Status::missing);

  keyring.restart();
  EXPECT_THAT(item.read(), FieldsAre(Status::found, "连接码"));
  // Another program finds the value by these attributes, so changing them would orphan what is
  // already stored.
  EXPECT_EQ(shell("secret-tool lookup service org.qel.remote.host account pairing-code").output, "连接码");

  EXPECT_TRUE(item.remove());
  // Removing what is already gone counts as success.
  EXPECT_TRUE(item.remove());
  EXPECT_EQ(item.read().status, Status::missing);
  EXPECT_THAT(otherAccount.read(), FieldsAre(Status::found, "second"));
}

TEST_F(KeychainTest, AValueThatIsNotTextCountsAsMissingAndCanBeReplaced) {
  ASSERT_TRUE(item.write("\xff\xfe"));
  EXPECT_THAT(item.read(), FieldsAre(Status::missing, ""));
  ASSERT_TRUE(item.write("text"));
  EXPECT_THAT(item.read(), FieldsAre(Status::found, "text"));
}

TEST_F(KeychainTest, ALockedKeyringIsLeftAloneAndNeverAskedToUnlock) {
  ASSERT_TRUE(item.write("kept"));
  keyring.lock();
  Process monitor("exec dbus-monitor --session type=method_call");
  const auto hasSeen = [&](const char* text) { return monitor.output().find(text) != std::string::npos; };
  // A monitor loses its own bus name when it begins to listen, so from here on no call is missed.
  ASSERT_TRUE(waitUntil([&] { return hasSeen("NameLost"); }));

  expectOutOfReach();
  const KeychainItem neverStored("host", "other");
  EXPECT_EQ(neverStored.read().status, Status::unavailable);
  EXPECT_FALSE(neverStored.write("other"));

  // Serves as an end mark: once it shows up, the earlier calls have been logged too, and the
  // absence of Unlock means something.
  shell("dbus-send --session --type=method_call --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId");
  ASSERT_TRUE(waitUntil([&] { return hasSeen("member=GetId"); }));
  EXPECT_TRUE(hasSeen("member=SearchItems"));
  EXPECT_FALSE(hasSeen("member=Unlock") || hasSeen("member=Prompt"));

  keyring.restart();
  EXPECT_THAT(item.read(), FieldsAre(Status::found, "kept"));
}

TEST_F(KeychainTest, AFrozenOrAbsentKeyringIsUnavailableUntilItReturns) {
  ASSERT_TRUE(item.write("kept"));
  keyring.freeze();
  // The write has to give up and return, though the keyring never answers.
  EXPECT_FALSE(item.write("other"));
  keyring.stop();
  expectOutOfReach();
  keyring.restart();
  EXPECT_THAT(item.read(), FieldsAre(Status::found, "kept"));
}

}  // namespace
}  // namespace qel::test
