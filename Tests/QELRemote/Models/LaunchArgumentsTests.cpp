#include <gtest/gtest.h>

#include "QELRemote/LaunchArguments.h"
#include "QELRemote/Models/PortText.h"

namespace qel {
namespace {

using Mode = LaunchArguments::Mode;
using Target = LaunchArguments::Target;

TEST(LaunchArguments, ReadsWholeFlagsAnywhere) {
  const std::pair<std::vector<std::string>, LaunchArguments> cases[] = {
      {{}, {}},
      {{"--self-test=1", "--auto-hosts"}, {}},
      {{"x", "--self-test"}, {.mode = Mode::selfTest}},
      {{"--encoder-bench", "--self-test"}, {.mode = Mode::encoderBench}},
      {{"--auto-client", "h", "22"}, {}},
      {{"--auto-client", "h", "22", "c", "--auto-host"},
       {.autoHost = true, .autoClient = Target{"h", 22, "c"}}},
      {{"--auto-client", "--auto-client", "h", "22", "c"},
       {.autoClient = Target{"--auto-client", 17999, "22"}}},
  };
  for (const auto& [arguments, expected] : cases) {
    EXPECT_TRUE(LaunchArguments::parse(arguments) == expected) << testing::PrintToString(arguments);
  }
}

TEST(PortText, FallsBackToTheControlPort) {
  const std::pair<const char*, int> cases[] = {
      {"22", 22},  {"+22", 22},  {"-0", 0},     {"65535", 65535}, {"65536", 17999}, {"-5", 17999},
      {"", 17999}, {"+", 17999}, {"2x", 17999}, {" 22", 17999},   {"+-0", 17999},
  };
  for (const auto& [text, port] : cases) EXPECT_EQ(parsePort(text), port) << text;
}

}  // namespace
}  // namespace qel
