#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>

namespace qel::test {

struct CommandResult {
  int status = 0;
  std::string output;
};

/// Runs a shell command to its end and collects its standard output. The main loop keeps running meanwhile.
CommandResult shell(const std::string& command);

/// A shell command in the background, in a process group of its own that is killed with this object.
class Process {
 public:
  explicit Process(const std::string& command);
  Process(const Process&) = delete;
  ~Process();

  /// Of the shell; begin the command with `exec` to make it the program's.
  pid_t id() const { return id_; }
  /// Sends a signal to the whole group.
  void signal(int number = SIGTERM) const;
  /// The exit status once it has ended; 128 plus the number of a fatal signal.
  std::optional<int> status();
  /// All that it has written to standard output so far.
  std::string output() const;

 private:
  int output_;
  pid_t id_ = 0;
  std::optional<int> status_;
};

}  // namespace qel::test
