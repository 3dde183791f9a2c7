/*
 * Keeps a desktop process alive and runs commands in it by sourcing the variables that desktop
 * exported; with no desktop of its own that prefix is empty and commands run where the test does.
 * launch() finds the program's window, and the mouse methods and windowImage() then use that id,
 * so they need a launch first. Input goes through xdotool, while pictures are read over a direct X
 * connection.
 */
#include "EndToEnd/Application/Machine.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QStringList>

#include "Platform/Linux/XConnection.h"
#include "Support/Wait.h"

// Last, for the sake of its macros.
#include <X11/Xutil.h>

namespace qel::test {

Machine::Machine(const std::string& monitor) {
  const std::string variables = folder_.path() / "variables";
  desktop_.emplace(
      fmt::format("exec setpriv --pdeathsig TERM {}/scripts/desktop --same-network --monitor {} bash -c "
                  "'export -p >{}; echo up; exec "
                  "sleep infinity'",
                  QEL_SOURCE_DIR, monitor, variables));
  // The variables are written before "up" is printed, so once that line arrives the file can be
  // sourced.
  EXPECT_TRUE(waitUntil([&] { return !desktop_->output().empty(); }, 60s));
  enter_ = fmt::format(". {}; ", variables);
  // This needs enter_ to be set, or it would print the test's own display.
  display_ = shell("printf $DISPLAY").output;
}

Machine::~Machine() {
  // Quitting comes first so that the output printed after a failure includes the shutdown.
  if (program_ && !program_->status()) quit();
  if (program_ && testing::Test::HasFailure()) fmt::print("{}", program_->output());
}

void Machine::xdotool(const std::string& arguments) const {
  EXPECT_EQ(shell("xdotool " + arguments).status, 0) << arguments;
}

void Machine::launch(const std::string& arguments, const std::string& variables,
                     const std::string& executable) {
  // Both exec and env replace themselves, so the program keeps the process id that hasActiveWindow
  // compares.
  program_.emplace(inside(fmt::format("exec env {} {} {} 2>&1", variables, executable, arguments)));
  const auto hasActiveWindow = [&] {
    const std::string answer = shell("xdotool getactivewindow getwindowpid getactivewindow 2>&1").output;
    const QStringList lines = QString::fromStdString(answer).split('\n');
    window_ = lines.value(1).toStdString();
    return lines[0].toInt() == program_->id();
  };
  ASSERT_TRUE(waitUntil(hasActiveWindow, 60s)) << program_->output();
}

void Machine::quit() {
  program_->signal(SIGTERM);
  EXPECT_TRUE(waitUntil([&] { return program_->status().has_value(); }, 60s));
  EXPECT_EQ(program_->status(), 0);
  EXPECT_THAT(program_->output(), testing::Not(testing::HasSubstr(".qml")));
}

bool Machine::logs(const std::string& text, int times) const {
  // The count covers all output since launch, so waiting for a second occurrence takes times = 2.
  return waitUntil(
      [&] { return QByteArray::fromStdString(program_->output()).count(text.c_str()) >= times; });
}

void Machine::moveMouse(QPoint place) const {
  xdotool(fmt::format("mousemove --window {} {} {}", window_, place.x(), place.y()));
}

void Machine::click(QPoint place, int button) const {
  moveMouse(place);
  xdotool(fmt::format("click {}", button));
}

QImage Machine::windowImage() const {
  const auto connection = XConnection::open(display_);
  const Window window = std::stoul(window_);
  XWindowAttributes size{};
  XGetWindowAttributes(connection->display(), window, &size);
  XImage* pixels =
      XGetImage(connection->display(), window, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
  // The window is being resized, or is partly off the screen.
  if (!pixels) return {};
  // The image borrows the XImage's pixels without copying them, and the cleanup function frees
  // them with the last QImage that shares them.
  return {reinterpret_cast<uchar*>(pixels->data),
          pixels->width,
          pixels->height,
          pixels->bytes_per_line,
          QImage::Format_RGB32,
          [](void* image) { XDestroyImage(static_cast<XImage*>(image)); },
          pixels};
}

}  // namespace qel::test
