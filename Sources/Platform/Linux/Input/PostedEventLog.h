#pragma once

#include <deque>

#include "Platform/Clock.h"
#include "Platform/InputEvent.h"

namespace qel {

/// X events have no room for a click count or a marker, so each tap keeps a log of what this process posted
/// and looks them up there. Nothing is noted while there is no tap. Usable from any thread.
class PostedEventLog {
 public:
  PostedEventLog();
  PostedEventLog(const PostedEventLog&) = delete;
  ~PostedEventLog();

  /// Call before posting. `detail` is the X key code or button, and 0 for a move.
  static void note(int xType, unsigned detail, const InputEvent& cause);

  /// Gives a delivered event its click count and marker, if it is one that we posted.
  void annotate(int xType, unsigned detail, InputEvent& delivered);

 private:
  struct Entry {
    int xType;
    unsigned detail;
    InputEvent cause;
    Instant postedAt;
  };

  void dropExpired();

  std::deque<Entry> entries_;
};

}  // namespace qel
