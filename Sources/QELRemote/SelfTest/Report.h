#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace qel::selfTest {

/// Prints one line of the report, in a single write: the services print from their own queues meanwhile.
template <class... Arguments>
void report(fmt::format_string<Arguments...> format, Arguments&&... arguments) {
  fmt::print("SELFTEST {}\n", fmt::format(format, std::forward<Arguments>(arguments)...));
}

inline const char* outcome(bool passed) {
  return passed ? "OK" : "FAILED";
}

/// In double quotes, with those inside and backslashes escaped.
std::string quotedLiteral(std::string_view text);

/// What the checks that don't end the test have found.
struct Findings {
  bool mouseOK = false;
  std::string mouseReason;
  bool keyboardOK = false;
  bool doubleClickOK = false;
  bool extendedOK = false;
  std::string extendedReason = "扩展输入注入失败";
  bool audioOK = false;
  bool clipboardOK = false;
  bool clipboardEndToEndOK = false;
  bool cancelTestOK = false;
  bool throttleOK = false;
  bool keyboardSkipped = false;
  bool displaySwitchSkipped = false;
};

struct Verdict {
  bool success;
  std::string reason;
};

Verdict verdictOn(const Findings& findings);

}  // namespace qel::selfTest
