#include "Support/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Support/Wait.h"

namespace qel::test {

CommandResult shell(const std::string& command) {
  Process process(command);
  EXPECT_TRUE(waitUntil([&] { return process.status().has_value(); }, 5min)) << command;
  return {process.status().value_or(-1), process.output()};
}

Process::Process(const std::string& command) : output_(memfd_create("output", MFD_CLOEXEC)) {
  fcntl(output_, F_SETFL, O_APPEND);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&files, output_, STDOUT_FILENO);

  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  const char* arguments[] = {"bash", "-c", command.c_str(), nullptr};
  if (posix_spawnp(&id_, "bash", &files, &attributes, const_cast<char**>(arguments), environ) != 0)
    status_ = 127;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
}

// What a finished command left behind on purpose, such as the owner of a selection, ends with the desktop.
Process::~Process() {
  if (!status()) {
    signal(SIGTERM);
    signal(SIGCONT);
    if (!waitUntil([this] { return status().has_value(); }, 10s)) {
      signal(SIGKILL);
      waitpid(id_, nullptr, 0);
    }
  }
  close(output_);
}

void Process::signal(int number) const {
  if (id_ > 0) kill(-id_, number);
}

std::optional<int> Process::status() {
  if (int raw = 0; !status_ && waitpid(id_, &raw, WNOHANG) == id_) {
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  return status_;
}

std::string Process::output() const {
  std::string text(static_cast<std::size_t>(lseek(output_, 0, SEEK_END)), '\0');
  text.resize(static_cast<std::size_t>(pread(output_, text.data(), text.size(), 0)));
  return text;
}

}  // namespace qel::test
