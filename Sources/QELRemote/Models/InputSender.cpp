/*
 * Turns local mouse, scroll and key input into events for the host and records which buttons and
 * keys went out as pressed. Moves and flags pass through the pointer dispatcher, while the other
 * events go straight to the receiver stored in it, so both routes end in the same place. The
 * records decide which releases are sent later, one by one or all together.
 */
#include "QELRemote/Models/InputSender.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "RemoteCore/Input/InputInjector.h"

namespace qel {
namespace {

constexpr double leastRelativeMove = 0.001;
constexpr double leastScroll = 0.01;

// One axis is enough, and the comparison is strict: a scroll of (0, 0.01) is dropped, (0, 0.02)
// goes out.
bool exceeds(double dx, double dy, double threshold) {
  return std::abs(dx) > threshold || std::abs(dy) > threshold;
}

RemoteInputEvent buttonEvent(MouseButton button, bool down, int clickCount) {
  // The count has to fit a byte: 0 becomes 1 and 300 becomes 255, where a bare cast would turn 256
  // into 0.
  return RemoteInputEvent::mouseButton(static_cast<std::uint8_t>(button), down,
                                       static_cast<std::uint8_t>(std::clamp(clickCount, 1, 255)));
}

// Every change of Caps Lock counts as a press; the flags tell its new state.
bool modifierIsDown(KeyCode key, ModifierFlags flags) {
  return key == keyCode::capsLock || (flags & modifier::carriedBy(key));
}

}  // namespace

void InputSender::sendRelativeMove(double dx, double dy) {
  if (exceeds(dx, dy, leastRelativeMove)) send(RemoteInputEvent::mouseMoveRelative(dx, dy));
}

void InputSender::sendFlags(ModifierFlags flags, bool force) {
  pointer_.sendFlags(InputInjector::protocolFlags(flags), force);
}

void InputSender::sendButton(MouseButton button, bool down, int clickCount, ModifierFlags flags) {
  // The held-back move and the flags go first, so that the host sees the click at the latest
  // position and with the right modifiers.
  pointer_.flush();
  sendFlags(flags, false);
  if (down) {
    sentButtons_.insert(button);
  } else if (sentButtons_.erase(button) == 0) {
    return;
  }
  send(buttonEvent(button, down, clickCount));
}

void InputSender::sendScroll(double dx, double dy) {
  if (exceeds(dx, dy, leastScroll)) send(RemoteInputEvent::scroll(dx, dy));
}

void InputSender::sendKey(const InputEvent& key) {
  const bool down = key.type == InputEvent::Type::flagsChanged ? modifierIsDown(key.keyCode, key.flags)
                                                               : key.type == InputEvent::Type::keyDown;
  // Caps Lock reads as down at every change, so recording it would leave it held until
  // releaseRemoteInput.
  if (down && key.keyCode != keyCode::capsLock) {
    sentKeys_.insert(key.keyCode);
  } else {
    sentKeys_.erase(key.keyCode);
  }
  const std::uint8_t flags = InputInjector::protocolFlags(key.flags);
  send(RemoteInputEvent::key(key.keyCode, down, flags));
  pointer_.rememberFlags(flags);
}

void InputSender::releaseButtons() {
  pointer_.cancel();
  for (const MouseButton button : std::exchange(sentButtons_, {})) send(buttonEvent(button, false, 1));
}

void InputSender::releaseRemoteInput() {
  releaseButtons();
  const auto keys = std::exchange(sentKeys_, {});
  // Ordinary keys go up before modifiers: with Command and C held, C is released while Command is
  // still down.
  for (const bool modifiers : {false, true}) {
    for (const KeyCode key : keys) {
      if (InputInjector::isModifierKey(key) == modifiers) send(RemoteInputEvent::key(key, false, 0));
    }
  }
  pointer_.sendFlags(0, true);
  pointer_.resetFlags();
}

void InputSender::send(const RemoteInputEvent& event) const {
  if (pointer_.onEvent) pointer_.onEvent(event);
}

}  // namespace qel
