#include "Platform/Linux/Input/PostedKeys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include "Platform/Linux/Input/KeyTable.h"
#include "Platform/Linux/Input/PostedEventLog.h"
#include "Platform/Linux/Input/XEvents.h"

namespace qel {
namespace {

struct ModifierPair {
  KeyCode left;
  KeyCode right;
};

constexpr ModifierPair modifierPairs[] = {{keyCode::shift, keyCode::rightShift},
                                          {keyCode::control, keyCode::rightControl},
                                          {keyCode::option, keyCode::rightOption},
                                          {keyCode::command, keyCode::rightCommand}};

bool bitOf(const char (&bits)[32], unsigned xKey) {
  return bits[xKey / 8] >> (xKey % 8) & 1;
}

}  // namespace

PostedKeys::PostedKeys(Display* display) : display_(display) {
  // Keys outlive the process that pressed them. Taking over the modifiers that are down lets the first event
  // clear what a killed host has left behind.
  const auto down = keysDown();
  for (const auto& [left, right] : modifierPairs) {
    for (const unsigned xKey : {*toXKey(left), *toXKey(right)}) {
      if (down[xKey]) held_.insert(xKey);
    }
  }
}

PostedKeys::~PostedKeys() {
  while (!held_.empty()) release(*held_.begin(), {});
}

void PostedKeys::post(const InputEvent& event) {
  // Caps Lock is a state to set, not a key to hold.
  const auto xKey = event.keyCode == keyCode::capsLock ? std::nullopt : toXKey(event.keyCode);
  if (event.type == InputEvent::Type::keyDown) {
    matchModifiers(event);
    if (!xKey) return;
    if (dependsOnNumLock(event.keyCode)) setLock(numLockMask, !(event.flags & modifier::function));
    // The server drops a second key-down, so a repeat has to be an up and a down.
    if (keysDown()[*xKey]) send(*xKey, false, event);
    press(*xKey, event);
    return;
  }
  if (xKey && !event.modifierDown) release(*xKey, event);
  if (xKey && event.modifierDown && !keysDown()[*xKey]) press(*xKey, event);
  matchModifiers(event);
}

void PostedKeys::matchModifiers(const InputEvent& event) {
  setLock(LockMask, event.flags & modifier::capsLock);
  const auto down = keysDown();
  for (const auto& pair : modifierPairs) {
    const unsigned left = *toXKey(pair.left);
    const unsigned right = *toXKey(pair.right);
    if (!(event.flags & modifier::carriedBy(pair.left))) {
      release(left, event);
      release(right, event);
    } else if (!down[left] && !down[right]) {
      press(left, event);
    }
  }
}

void PostedKeys::setLock(unsigned mask, bool on) {
  XkbLockModifiers(display_, XkbUseCoreKbd, mask, on ? mask : 0);
}

std::bitset<256> PostedKeys::keysDown() const {
  char bits[32] = {};
  XQueryKeymap(display_, bits);
  std::bitset<256> down;
  for (unsigned xKey = 0; xKey < down.size(); ++xKey) down[xKey] = bitOf(bits, xKey);
  return down;
}

bool PostedKeys::repeatsByItself(unsigned xKey) const {
  XKeyboardState state{};
  XGetKeyboardControl(display_, &state);
  return bitOf(state.auto_repeats, xKey);
}

void PostedKeys::setRepeats(unsigned xKey, bool repeats) {
  XKeyboardControl control{};
  control.key = static_cast<int>(xKey);
  control.auto_repeat_mode = repeats ? AutoRepeatModeOn : AutoRepeatModeOff;
  XChangeKeyboardControl(display_, KBKey | KBAutoRepeatMode, &control);
}

// Only the controller may repeat a key, or a stalled link would type on by itself. The server decides at the
// press whether a key will repeat, so the setting is put back at once and not even a crash leaves it changed.
void PostedKeys::press(unsigned xKey, const InputEvent& cause) {
  held_.insert(xKey);
  const bool repeats = repeatsByItself(xKey);
  if (repeats) setRepeats(xKey, false);
  send(xKey, true, cause);
  if (repeats) setRepeats(xKey, true);
}

void PostedKeys::release(unsigned xKey, const InputEvent& cause) {
  if (held_.erase(xKey) > 0) send(xKey, false, cause);
}

void PostedKeys::send(unsigned xKey, bool down, const InputEvent& cause) {
  PostedEventLog::note(down ? KeyPress : KeyRelease, xKey, cause);
  XTestFakeKeyEvent(display_, xKey, down, CurrentTime);
}

}  // namespace qel
