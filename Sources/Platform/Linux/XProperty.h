#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "Platform/Linux/XConnection.h"

namespace qel {

/// The first `limit` numbers in a window's property; none if it is missing or holds something else.
inline std::vector<long> numbersProperty(Display* display, Window window, Atom property, long limit) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* value = nullptr;
  XGetWindowProperty(display, window, property, 0, limit, False, AnyPropertyType, &type, &format, &count,
                     &remaining, &value);
  const XOwned<long> numbers(reinterpret_cast<long*>(value));
  if (!numbers || format != 32) return {};
  return {numbers.get(), numbers.get() + count};
}

}  // namespace qel
