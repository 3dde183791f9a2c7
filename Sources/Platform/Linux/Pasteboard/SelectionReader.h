#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bytes.h"
#include "Platform/Clock.h"
#include "Platform/Linux/XConnection.h"

#include <X11/Xlib.h>

namespace qel {

/// Asks the owner of the CLIPBOARD selection for its item. Calls block, one at a time, but never for ever.
class SelectionReader {
 public:
  explicit SelectionReader(std::unique_ptr<XConnection> connection);

  std::vector<std::string> types();
  std::optional<Bytes> data(const std::string& type, std::size_t maxBytes);

 private:
  struct Property {
    Atom type = None;
    /// The whole size, even where `data` was cut short.
    std::size_t size = 0;
    Bytes data;
  };

  Atom atom(const std::string& name) const { return XInternAtom(display_, name.c_str(), False); }
  std::optional<Bytes> request(Atom target, std::size_t maxBytes, Duration patience);
  std::optional<Bytes> collectPieces(Atom property, std::size_t maxBytes, Duration patience);
  Property take(Atom property, std::size_t maxBytes);
  std::optional<XEvent> await(Duration patience, const std::function<bool(const XEvent&)>& matches);

  std::mutex mutex_;
  const std::unique_ptr<XConnection> connection_;
  Display* const display_;
  const Window window_;
  unsigned requestCount_ = 0;
};

}  // namespace qel
