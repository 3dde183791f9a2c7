#pragma once

#include <string_view>

#include "Platform/Keychain.h"

/// The keychain item that holds the host's connection code.
namespace qel::HostCredentialStore {

KeychainItem::Lookup load();
/// Stores the code without the white space around it. True when the item now holds it.
[[nodiscard]] bool save(std::string_view code);
void remove();

}  // namespace qel::HostCredentialStore
