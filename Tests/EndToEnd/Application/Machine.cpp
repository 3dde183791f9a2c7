#include "EndToEnd/Application/Machine.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <QStringList>

#include "Support/Wait.h"

namespace qel::test {

Machine::Machine(const std::string& monitor) {
  const std::string variables = folder_.path() / "variables";
  desktop_.emplace(
      fmt::format("exec {}/scripts/desktop --same-network --monitor {} bash -c 'export -p >{}; echo up; exec "
                  "sleep infinity'",
                  QEL_SOURCE_DIR, monitor, variables));
  EXPECT_TRUE(waitUntil([&] { return !desktop_->output().empty(); }, 60s));
  enter_ = fmt::format(". {}; ", variables);
}

Machine::~Machine() {
  if (program_ && !program_->status()) quit();
}

void Machine::xdotool(const std::string& arguments) const {
  EXPECT_EQ(shell("xdotool " + arguments).status, 0) << arguments;
}

void Machine::launch(const std::string& arguments, const std::string& variables) {
  program_.emplace(inside(fmt::format("exec env {} {} {} 2>&1", variables, QEL_PROGRAM, arguments)));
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
  if (testing::Test::HasFailure()) fmt::print("{}", program_->output());
}

bool Machine::logs(const std::string& text, int times) const {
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
  const std::string bitmap =
      shell(fmt::format("ffmpeg -v error -f x11grab -draw_mouse 0 -window_id {} -i $DISPLAY -frames:v 1 "
                        "-c:v ppm -f image2pipe -",
                        window_))
          .output;
  return QImage::fromData(QByteArray::fromStdString(bitmap), "ppm");
}

}  // namespace qel::test
