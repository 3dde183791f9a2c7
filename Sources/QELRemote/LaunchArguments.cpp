#include "QELRemote/LaunchArguments.h"

#include <algorithm>

#include "QELRemote/Models/PortText.h"

namespace qel {

LaunchArguments LaunchArguments::parse(const std::vector<std::string>& arguments) {
  const auto has = [&](const char* flag) { return std::ranges::find(arguments, flag) != arguments.end(); };
  LaunchArguments launch{.autoHost = has("--auto-host")};
  if (has("--self-test")) launch.mode = Mode::selfTest;
  if (has("--encoder-bench")) launch.mode = Mode::encoderBench;

  const auto flag = std::ranges::find(arguments, "--auto-client");
  if (arguments.end() - flag > 3) launch.autoClient = Target{flag[1], parsePort(flag[2]), flag[3]};
  return launch;
}

}  // namespace qel
