#pragma once

#include <X11/Xlib.h>

#include <bitset>
#include <set>

#include "Platform/InputEvent.h"

namespace qel {

/// The keyboard half of posting: presses keys through XTEST and makes the real modifiers follow an event's
/// flags.
///
/// It releases only keys that it holds itself, because a release would also end the hold of a person at this
/// machine's own keyboard.
class PostedKeys {
 public:
  explicit PostedKeys(Display* display);
  PostedKeys(const PostedKeys&) = delete;
  ~PostedKeys();

  /// For a key-down, a key-up or a flags change.
  void post(const InputEvent& event);
  void matchModifiers(const InputEvent& event);

 private:
  void setLock(unsigned mask, bool on);
  std::bitset<256> keysDown() const;
  bool repeatsByItself(unsigned xKey) const;
  void setRepeats(unsigned xKey, bool repeats);
  void press(unsigned xKey, const InputEvent& cause);
  void release(unsigned xKey, const InputEvent& cause);
  void send(unsigned xKey, bool down, const InputEvent& cause);

  Display* const display_;
  /// X key codes.
  std::set<unsigned> held_;
};

}  // namespace qel
