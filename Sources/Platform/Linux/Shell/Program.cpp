#include "Platform/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/Descriptor.h"
#include "Platform/Identifier.h"

namespace qel::program {
namespace {

/// Tells a successor that its standard input is a pipe which closes when its predecessor ends.
const std::string successorVariable = "QEL_SUCCESSOR";
constexpr int predecessorLimitMillis = 5000;

/// Starts the executable with `input` as its standard input, and returns an error number.
int spawnSuccessor(int input) {
  std::string marker = successorVariable + "=1";
  std::vector<char*> environment{marker.data()};
  for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
  environment.push_back(nullptr);

  std::string executable = path();
  char* const arguments[] = {executable.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  const int error =
      posix_spawn(nullptr, executable.c_str(), &actions, nullptr, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

const std::filesystem::path& path() {
  static const std::filesystem::path executable = [] {
    constexpr std::string_view replaced = " (deleted)";
    std::error_code unreadable;
    std::string link = std::filesystem::read_symlink("/proc/self/exe", unreadable);
    if (link.ends_with(replaced)) link.resize(link.size() - replaced.size());
    return link;
  }();
  return executable;
}

std::filesystem::path installFolder() {
  return QEL_INSTALL_FOLDER;
}

bool isInstalled() {
  // The prefix can be chosen as late as at installing, so it is known by the desktop entry that it holds.
  const auto folder = path().parent_path();
  const auto entry = folder / "../share/applications" / (std::string(applicationIdentifier) + ".desktop");
  std::error_code unreadable;
  return folder == installFolder() || std::filesystem::exists(entry, unreadable);
}

void launchSuccessor() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
  const Descriptor readEnd(ends[0]);
  static Descriptor openWhileWeLive;
  openWhileWeLive = Descriptor(ends[1]);
  if (const int error = spawnSuccessor(readEnd.get()))
    throw std::system_error(error, std::generic_category());
}

bool awaitPredecessor() {
  if (!std::getenv(successorVariable.c_str())) return false;
  unsetenv(successorVariable.c_str());
  pollfd pipe{.fd = STDIN_FILENO, .events = POLLIN};
  poll(&pipe, 1, predecessorLimitMillis);
  return true;
}

}  // namespace qel::program
