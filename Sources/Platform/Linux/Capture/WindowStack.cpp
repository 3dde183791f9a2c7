#include "Platform/Linux/Capture/WindowStack.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

#include "Platform/Linux/XProperty.h"

namespace qel {
namespace {

// How deep window managers bury an application's window in their frame.
constexpr int maxFrameDepth = 3;

std::vector<Window> childrenOf(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  const XOwned<Window> owned(children);
  return {children, children + count};
}

std::optional<long> numberProperty(Display* display, Window window, Atom property) {
  const auto numbers = numbersProperty(display, window, property, 1);
  return numbers.empty() ? std::nullopt : std::optional(numbers.front());
}

bool runsThisProgram(long process) {
  std::error_code unreadable;
  return process == getpid() ||
         std::filesystem::equivalent("/proc/self/exe", fmt::format("/proc/{}/exe", process), unreadable);
}

Area areaOf(int x, int y, int width, int height, int border) {
  return {x, y, width + 2 * border, height + 2 * border};
}

}  // namespace

WindowStack::WindowStack(Display* display)
    : display_(display),
      processAtom_(XInternAtom(display, "_NET_WM_PID", False)),
      stateAtom_(XInternAtom(display, "WM_STATE", False)) {}

bool WindowStack::handle(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify: {
      const XConfigureEvent& change = event.xconfigure;
      if (const auto entry = known_.find(change.window); entry != known_.end() && entry->second) {
        entry->second->area = areaOf(change.x, change.y, change.width, change.height, change.border_width);
        entry->second->border = change.border_width;
      }
      break;
    }
    case MapNotify: known_.erase(event.xmap.window); break;
    case UnmapNotify: known_.erase(event.xunmap.window); break;
    case DestroyNotify: known_.erase(event.xdestroywindow.window); break;
    case GravityNotify: known_.erase(event.xgravity.window); break;
    // Some frame has a new owner, and the event need not name it.
    case ReparentNotify: known_.clear(); break;
    case CirculateNotify: break;
    default: return false;
  }
  isOutOfDate_ = true;
  return true;
}

std::vector<TopLevel> WindowStack::read() {
  isOutOfDate_ = false;
  std::vector<TopLevel> showing;
  for (const Window window : childrenOf(display_, DefaultRootWindow(display_))) {
    const auto [entry, isNew] = known_.try_emplace(window);
    if (isNew) entry->second = examine(window);
    if (entry->second) showing.push_back(*entry->second);
  }
  return showing;
}

std::optional<TopLevel> WindowStack::examine(Window window) {
  XWindowAttributes state;
  if (!XGetWindowAttributes(display_, window, &state)) return std::nullopt;
  if (state.map_state != IsViewable || state.c_class != InputOutput) return std::nullopt;
  return TopLevel{window, areaOf(state.x, state.y, state.width, state.height, state.border_width),
                  state.border_width, state.visual, isOurs(window)};
}

/// The outermost application window decides: our tray icon doesn't make the panel around it ours. A process
/// number alone doesn't mark such a window, since some window managers put their own on every frame.
bool WindowStack::isOurs(Window topLevel) const {
  std::vector<Window> level{topLevel};
  bool isInsideAnotherProgram = false;
  for (int depth = 0; depth <= maxFrameDepth; ++depth) {
    for (const Window window : level) {
      const auto process = numberProperty(display_, window, processAtom_);
      const bool isOurProcess = process && runsThisProgram(*process);
      if (numberProperty(display_, window, stateAtom_)) return isOurProcess;
      if (isOurProcess) return !isInsideAnotherProgram;
      isInsideAnotherProgram |= process.has_value();
    }
    std::vector<Window> next;
    for (const Window window : level) {
      const auto children = childrenOf(display_, window);
      next.insert(next.end(), children.rbegin(), children.rend());
    }
    level = std::move(next);
  }
  return false;
}

}  // namespace qel
