#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Displays.h"

// Xlib's Display, without the macros that its header brings.
struct _XDisplay;

namespace qel {

/// An Xlib connection of one's own, for one queue at a time. Neither a failed request nor the loss of the
/// server ends the process.
class XConnection {
 public:
  /// The display of that name, or else the user's. Null when it can't be opened.
  static std::unique_ptr<XConnection> open(const std::string& name = "");
  XConnection(const XConnection&) = delete;
  ~XConnection();

  _XDisplay* display() const { return display_; }
  unsigned long root() const;
  /// Xlib may have read events ahead: drain them with XPending after every round trip, not only when
  /// readable.
  int descriptor() const;
  bool hasExtension(const char* name) const;

  /// Waits for the server. False when a request has failed since the last call, or the server is lost.
  bool sync();
  /// Once lost, requests do nothing and the descriptor stays readable: stop watching it.
  bool isLost() const { return lost_; }

  std::vector<Monitor> monitors() const;

 private:
  explicit XConnection(_XDisplay* display);

  _XDisplay* display_;
  std::atomic<bool> failed_ = false;
  std::atomic<bool> lost_ = false;
};

/// Keeps every other client of the server waiting. No connection of ours opens or closes meanwhile: opening
/// waits for the server with a lock of Xlib's that the grabbing thread needs too, which would freeze the
/// desktop.
class ServerGrab {
 public:
  explicit ServerGrab(_XDisplay* display);
  ~ServerGrab();

 private:
  const std::lock_guard<std::mutex> noOpening_;
  _XDisplay* display_;
};

/// For what Xlib allocates and XFree releases.
struct XFreeDeleter {
  void operator()(void* memory) const;
};
template <class T>
using XOwned = std::unique_ptr<T, XFreeDeleter>;

}  // namespace qel
