#include "RemoteCore/Host/ConnectionCode.h"

#include <cstdlib>

#include "Platform/Settings.h"
#include "Platform/Text.h"
#include "RemoteCore/Host/HostCredentialStore.h"
#include "RemoteCore/Wire/Auth.h"

namespace qel {
namespace {

constexpr auto legacyKey = "qel.host.password";
constexpr std::size_t shortestCode = 4;
constexpr std::size_t longestStoredCode = 128;
constexpr std::size_t longestLegacyCode = 12;

bool isAcceptable(std::string_view code, std::size_t longest = SIZE_MAX) {
  const auto length = characterCount(code);
  return length >= shortestCode && length <= longest;
}

}  // namespace

ConnectionCode ConnectionCode::bootstrap() {
  if (const char* given = std::getenv("QEL_PASSWORD"); given && isAcceptable(given))
    return {.password = given};

  const auto stored = HostCredentialStore::load();
  if (isAcceptable(stored.secret, longestStoredCode)) return {.password = stored.secret};

  const auto fresh = Auth::randomPassword();
  // An item that we can't read may hold the code that every controller knows, so it is left alone.
  const bool saved = stored.status != KeychainItem::Status::unavailable && HostCredentialStore::save(fresh);

  const auto legacy = Settings().text(legacyKey).value_or("");
  const bool hasLegacyCode = isAcceptable(legacy, longestLegacyCode);
  if (hasLegacyCode && !saved) return {.password = legacy, .isUnstored = true};

  Settings().remove(legacyKey);
  return {.password = fresh, .isUnstored = !saved, .rotatedLegacyCode = hasLegacyCode};
}

void ConnectionCode::regenerate() {
  password = Auth::randomPassword();
  isUnstored = !HostCredentialStore::save(password);
  Settings().remove(legacyKey);
}

}  // namespace qel
