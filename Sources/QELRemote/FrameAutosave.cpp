#include "QELRemote/FrameAutosave.h"

#include <fmt/format.h>

#include <QGuiApplication>
#include <QScreen>
#include <sstream>

#include "Platform/Settings.h"

namespace qel {
namespace {

/// A drag is written once, when it has come to rest.
constexpr Duration settling = 300ms;

std::optional<QRect> parseFrame(const std::string& text) {
  // Window systems have 16-bit coordinates, and narrow fields keep the sums below from overflowing.
  std::int16_t x, y, width, height;
  if (!(std::istringstream(text) >> x >> y >> width >> height) || width < 1 || height < 1)
    return std::nullopt;
  return QRect(x, y, width, height);
}

}  // namespace

FrameAutosave::FrameAutosave(QWindow& window, std::string name) : window_(window), name_(std::move(name)) {
  restore();
  for (const auto changed :
       {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged}) {
    connect(&window, changed, this, &FrameAutosave::scheduleSave);
  }
}

FrameAutosave::~FrameAutosave() {
  if (pendingSave_.isActive()) save();
}

void FrameAutosave::restore() {
  const auto saved = parseFrame(Settings().text(name_).value_or(""));
  // The monitor on which it was left may be gone.
  const QScreen* const home = saved ? QGuiApplication::screenAt(saved->center()) : nullptr;
  const QRect room = (home ? home : QGuiApplication::primaryScreen())->availableGeometry();

  QRect frame = saved.value_or(window_.geometry());
  frame.setSize(frame.size().boundedTo(room.size()).expandedTo(window_.minimumSize()));
  if (!home) frame.moveCenter(room.center());
  window_.setGeometry(frame);
}

void FrameAutosave::scheduleSave() {
  pendingSave_ = mainQueue().postAfter(settling, [this] { save(); });
}

void FrameAutosave::save() const {
  if (window_.windowStates() != Qt::WindowNoState) return;
  const QRect frame = window_.geometry();
  Settings().setText(name_, fmt::format("{} {} {} {}", frame.x(), frame.y(), frame.width(), frame.height()));
}

}  // namespace qel
