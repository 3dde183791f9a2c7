#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "Support/Files.h"
#include "Support/Process.h"

namespace qel::test {

/// A private desktop that runs the real program, worked from outside as a person would.
class Machine {
 public:
  /// The desktop that the test itself runs in.
  Machine() = default;
  /// A further desktop on the same network, with one monitor of a size such as "1920x1080".
  explicit Machine(const std::string& monitor);
  ~Machine();

  CommandResult shell(const std::string& command) const { return test::shell(inside(command)); }
  /// The command line that runs `command` on this desktop.
  std::string inside(const std::string& command) const { return enter_ + command; }
  void xdotool(const std::string& arguments) const;

  /// Starts the program and waits for its window. `variables` are assignments as in "A=1 B=2".
  void launch(const std::string& arguments = "", const std::string& variables = "",
              const std::string& executable = QEL_PROGRAM);
  /// Asks the program to end, and expects it to do so cleanly and never to have warned about a view.
  void quit();
  Process& program() { return *program_; }
  /// Waits until the program has printed `text` so many times.
  [[nodiscard]] bool logs(const std::string& text, int times = 1) const;

  /// Places are pixels counted from the top-left corner of the program's window.
  void moveMouse(QPoint place) const;
  void click(QPoint place, int button = 1) const;
  QImage windowImage() const;

 private:
  TemporaryFolder folder_;
  std::optional<Process> desktop_;
  std::string enter_;
  /// Empty for our own.
  std::string display_;
  std::optional<Process> program_;
  std::string window_;
};

}  // namespace qel::test
