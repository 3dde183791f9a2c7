#pragma once

#include <X11/Xlib.h>

#include <utility>

namespace qel {

/// Owns something on the X server. It must not outlive its connection.
template <auto release>
class XResource {
 public:
  XResource() = default;
  XResource(Display* display, XID id) : display_(display), id_(id) {}
  XResource(XResource&& other) noexcept : display_(other.display_), id_(std::exchange(other.id_, 0)) {}
  XResource& operator=(XResource&& other) noexcept {
    std::swap(display_, other.display_);
    std::swap(id_, other.id_);
    return *this;
  }
  ~XResource() {
    if (id_) release(display_, id_);
  }

  operator XID() const { return id_; }

 private:
  Display* display_ = nullptr;
  XID id_ = 0;
};

}  // namespace qel
