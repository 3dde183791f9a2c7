#pragma once

#include "Platform/Identifier.h"
#include "QELRemote/SelfTest/Phase.h"

namespace qel::selfTest {

/// Needs no service.
std::shared_ptr<Phase> clipboardLaunchChecks(Run& run);

std::shared_ptr<Phase> videoWarmupPhase(Run& run);
std::shared_ptr<Phase> displaySwitchPhase(Run& run);
std::shared_ptr<Phase> audioPhase(Run& run);
std::shared_ptr<Phase> uploadPhase(Run& run);
std::shared_ptr<Phase> downloadPhase(Run& run);
std::shared_ptr<Phase> cancelTransferPhase(Run& run);
std::shared_ptr<Phase> clipboardPhase(Run& run);
std::shared_ptr<Phase> mouseMoveCheck(Run& run);
std::shared_ptr<Phase> doubleClickCheck(Run& run);
std::shared_ptr<Phase> keyboardCheck(Run& run);
std::shared_ptr<Phase> extendedInputCheck(Run& run);
std::shared_ptr<Phase> reconnectPhase(Run& run);
std::shared_ptr<Phase> authThrottlePhase(Run& run);

/// A name for a pasteboard that nobody else uses.
inline std::string privatePasteboardName(const std::string& suffix) {
  const std::string_view identifier = applicationIdentifier;
  return fmt::format("{}.selftest.clipboard.{}", identifier.substr(0, identifier.rfind('.')), suffix);
}

}  // namespace qel::selfTest
