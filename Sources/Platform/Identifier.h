#pragma once

namespace qel {

/// Names what the application keeps outside itself, such as its settings folder and its keychain items.
inline constexpr auto applicationIdentifier = "org.qel.remote";

}  // namespace qel
