#include "RemoteCore/Host/HostCredentialStore.h"

#include "Platform/Text.h"

namespace qel::HostCredentialStore {
namespace {

KeychainItem item() {
  return {"host", "pairing-code"};
}

}  // namespace

KeychainItem::Lookup load() {
  return item().read();
}

bool save(std::string_view code) {
  const std::string secret(trimWhitespace(code));
  return !secret.empty() && item().write(secret);
}

void remove() {
  item().remove();
}

}  // namespace qel::HostCredentialStore
