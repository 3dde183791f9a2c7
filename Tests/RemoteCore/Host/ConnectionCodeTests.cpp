#include "Platform/Settings.h"
#include "RemoteCore/Host/HostCredentialStore.h"
#include "RemoteCore/Host/ScriptedController.h"
#include "Support/Keyring.h"

namespace qel::test {
namespace {

using namespace testing;

constexpr auto legacyKey = "qel.host.password";
constexpr auto notStored = "连接码未能存入钥匙串，仅在本次运行中有效";
const auto isGenerated = MatchesRegex("([A-Z2-9]{5}-){4}[A-Z2-9]{5}");

class HostCode : public HostFixture {
 protected:
  // Emptied rather than removed: adding a variable again can move the environment while library threads read
  // it.
  HostCode() { setenv("QEL_PASSWORD", "", true); }
  ~HostCode() override { Settings().remove(legacyKey); }

  /// The code of a host that is made and started anew.
  std::string codeAfterRestart() {
    startHost();
    flushReports();
    return host->currentPassword();
  }

  Keyring keyring;
};

TEST_F(HostCode, SurvivesARestartAndSoDoesItsReplacement) {
  const auto first = codeAfterRestart();
  EXPECT_THAT(first, isGenerated);
  keyring.restart();
  EXPECT_EQ(codeAfterRestart(), first);

  const auto [second, stored] = host->regeneratePassword();
  EXPECT_TRUE(stored);
  EXPECT_NE(second, first);
  EXPECT_EQ(codeAfterRestart(), second);
  EXPECT_EQ(hostSaw->logged(notStored), 0);
}

TEST_F(HostCode, ANewOneHoldsAtOnceButLeavesTheControllerConnected) {
  const auto old = codeAfterRestart();
  ScriptedController controller, latecomer;
  ASSERT_TRUE(controller.logIn(old) && latecomer.greet());

  const auto fresh = host->regeneratePassword().password;
  latecomer.respond(old);
  EXPECT_EQ(latecomer.refusal(), "连接码错误");
  EXPECT_TRUE(controller.ping());
  EXPECT_TRUE(ScriptedController().logIn(fresh));
}

TEST_F(HostCode, AKeyringOutOfReachCostsOnlyThisRunsCode) {
  const auto kept = codeAfterRestart();
  for (const auto mishap : {&Keyring::lock, &Keyring::stop}) {
    (keyring.*mishap)();
    const auto temporary = codeAfterRestart();
    EXPECT_THAT(temporary, AllOf(isGenerated, Ne(kept)));
    EXPECT_EQ(hostSaw->logged(notStored), 1);
    EXPECT_TRUE(ScriptedController().logIn(temporary));

    EXPECT_FALSE(host->regeneratePassword().stored);
    EXPECT_TRUE(hostLogs(notStored, 2));

    keyring.restart();
    EXPECT_EQ(codeAfterRestart(), kept);
  }
}

TEST_F(HostCode, AStoredOneOfTheWrongLengthIsReplaced) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"密码字", false}, {"密码四字", true}, {std::string(128, 'x'), true}, {std::string(129, 'x'), false}};
  for (const auto& [stored, isKept] : cases) {
    ASSERT_TRUE(HostCredentialStore::save(" " + stored + "\n"));
    const auto code = codeAfterRestart();
    EXPECT_EQ(code == stored, isKept) << stored;
    EXPECT_FALSE(HostCredentialStore::save(" \n"));
    EXPECT_EQ(HostCredentialStore::load().secret, code);
  }
}

TEST_F(HostCode, TheEnvironmentOverridesItWithoutBeingStored) {
  const auto kept = codeAfterRestart();
  setenv("QEL_PASSWORD", "abcd", true);
  EXPECT_EQ(codeAfterRestart(), "abcd");
  EXPECT_EQ(hostSaw->logged(notStored), 0);
  setenv("QEL_PASSWORD", "abc", true);
  EXPECT_EQ(codeAfterRestart(), kept);
}

TEST_F(HostCode, ALegacyOneIsRetiredOnlyOnceItsSuccessorIsStored) {
  Settings().setText(legacyKey, "old123");
  keyring.lock();
  EXPECT_EQ(codeAfterRestart(), "old123");
  EXPECT_FALSE(host->rotatedLegacyCode());

  keyring.restart();
  const auto successor = codeAfterRestart();
  EXPECT_THAT(successor, isGenerated);
  EXPECT_TRUE(host->rotatedLegacyCode());
  EXPECT_FALSE(Settings().text(legacyKey));
  EXPECT_EQ(codeAfterRestart(), successor);
  EXPECT_FALSE(host->rotatedLegacyCode());

  HostCredentialStore::remove();
  Settings().setText(legacyKey, "thirteen-long");
  EXPECT_THAT(codeAfterRestart(), AllOf(isGenerated, Ne(successor)));
  EXPECT_FALSE(host->rotatedLegacyCode());
  EXPECT_FALSE(Settings().text(legacyKey));
}

}  // namespace
}  // namespace qel::test
