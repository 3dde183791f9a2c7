#pragma once

#include <string>
#include <vector>

#include "Platform/Linux/XConnection.h"

namespace qel::test {

/// An application that notes the input an X server delivers to it. Its window covers the whole screen, above
/// everything that was there before, and has the keyboard focus.
///
/// Events are given as lines that tests compare with ElementsAre:
///
///     move 10,20     drag 10,20     down 1 10,20     up 1 10,20     wheel up|down|left|right
///     press a        release a      (by the key's first symbol: `a`, `Shift_L`, `Return`)
///
/// Modifiers that were held before a button, the wheel or a key press follow it: `down 1 10,20 Shift Super`.
/// They are Shift, Lock, Control, Alt and Super, in this order.
class InputRecorder {
 public:
  /// On the display of that name, or else on our own.
  explicit InputRecorder(const std::string& display = "");

  /// Everything delivered since the last `clear()`.
  std::vector<std::string> events();
  /// The same without moves and drags.
  std::vector<std::string> actions();
  /// What a text field would hold by now.
  std::string text();
  void clear();
  /// A program that has just started may ask for the focus after the recorder has taken it.
  void takeFocus();
  /// Runs the main loop until such an event has been delivered.
  [[nodiscard]] bool waitFor(const std::string& event);

  /// What the server holds down, whoever pressed it: `button 1`, `a`, `Shift_L`, and `Lock` for Caps Lock.
  std::vector<std::string> held();
  /// As in "10,20".
  std::string pointer();

 private:
  void drain();

  std::unique_ptr<XConnection> connection_;
  _XDisplay* display_;
  unsigned long window_ = 0;
  std::vector<std::string> events_;
  std::string text_;
};

}  // namespace qel::test
