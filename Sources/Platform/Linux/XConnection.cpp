#include "Platform/Linux/XConnection.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <span>

#include <X11/Xlib.h>
#include <X11/extensions/Xge.h>
#include <X11/extensions/Xrandr.h>

namespace qel {
namespace {

// Xlib has one error handler for the whole process; this table tells it whose request failed.
std::mutex connectionsLock;
std::map<Display*, std::atomic<bool>*> failureFlags;

// libXext keeps one list of the connections that use any extension. It makes the list for the first and frees
// it with the last, and guards neither step, so every connection joins and leaves it under this lock.
std::mutex lifetimeLock;

Display* openDisplay(const std::string& name) {
  const std::lock_guard lock(lifetimeLock);
  Display* display = XOpenDisplay(name.c_str());
  int unused = 0;
  if (display) XGEQueryExtension(display, &unused, &unused);
  return display;
}

int noteFailure(Display* display, XErrorEvent*) {
  const std::lock_guard lock(connectionsLock);
  if (const auto found = failureFlags.find(display); found != failureFlags.end()) *found->second = true;
  return 0;
}

// The server's own numbers change with every start; a monitor's name does not. FNV-1a.
std::uint32_t monitorID(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char byte : name) hash = (hash ^ byte) * 16777619u;
  return std::max(hash, 1u);
}

}  // namespace

std::unique_ptr<XConnection> XConnection::open(const std::string& name) {
  Display* display = openDisplay(name);
  return display ? std::unique_ptr<XConnection>(new XConnection(display)) : nullptr;
}

XConnection::XConnection(Display* display) : display_(display) {
  {
    const std::lock_guard lock(connectionsLock);
    failureFlags[display] = &failed_;
  }
  // Set anew each time, because Qt installs handlers of its own when it starts.
  XSetErrorHandler(noteFailure);
  XSetIOErrorHandler([](Display*) { return 0; });
  const auto noteLoss = [](Display* lost, void* self) {
    static_cast<XConnection*>(self)->lost_ = true;
    // Expecting the process to end here, Xlib has locked out every other thread for good.
    XUnlockDisplay(lost);
  };
  XSetIOErrorExitHandler(display, noteLoss, this);
}

XConnection::~XConnection() {
  {
    const std::lock_guard lock(connectionsLock);
    failureFlags.erase(display_);
  }
  const std::lock_guard lock(lifetimeLock);
  XCloseDisplay(display_);
}

unsigned long XConnection::root() const {
  return DefaultRootWindow(display_);
}

int XConnection::descriptor() const {
  return ConnectionNumber(display_);
}

bool XConnection::hasExtension(const char* name) const {
  int opcode = 0, firstEvent = 0, firstError = 0;
  return XQueryExtension(display_, name, &opcode, &firstEvent, &firstError);
}

bool XConnection::sync() {
  XSync(display_, False);
  return !failed_.exchange(false) && !lost_;
}

std::vector<Monitor> XConnection::monitors() const {
  int count = 0;
  const std::unique_ptr<XRRMonitorInfo, decltype(&XRRFreeMonitors)> list(
      hasExtension("RANDR") ? XRRGetMonitors(display_, root(), True, &count) : nullptr, XRRFreeMonitors);
  std::vector<Monitor> monitors;
  for (const auto& info : std::span(list.get(), list ? count : 0)) {
    const XOwned<char> atom(XGetAtomName(display_, info.name));
    const std::string name = atom ? atom.get() : "";
    monitors.push_back({monitorID(name), name, info.x, info.y, info.width, info.height, info.primary != 0});
  }
  if (lost_) return {};
  if (!list) {
    const Screen* screen = DefaultScreenOfDisplay(display_);
    monitors.push_back({.id = monitorID(""), .width = screen->width, .height = screen->height});
  }
  if (!monitors.empty() && std::ranges::none_of(monitors, &Monitor::isMain)) monitors.front().isMain = true;
  return monitors;
}

ServerGrab::ServerGrab(Display* display) : noOpening_(lifetimeLock), display_(display) {
  XGrabServer(display_);
  XSync(display_, False);
}

ServerGrab::~ServerGrab() {
  XUngrabServer(display_);
  XFlush(display_);
}

void XFreeDeleter::operator()(void* memory) const {
  XFree(memory);
}

}  // namespace qel
