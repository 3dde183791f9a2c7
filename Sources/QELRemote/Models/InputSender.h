#pragma once

#include <set>

#include "Platform/InputEvent.h"
#include "RemoteCore/Input/PointerEventDispatcher.h"

namespace qel {

/// Sends local input to the host in the right order, and knows what it holds down there.
class InputSender {
 public:
  using Receiver = std::function<void(const RemoteInputEvent&)>;

  void setReceiver(Receiver onEvent) { pointer_.onEvent = std::move(onEvent); }

  /// Thinned out, unless forced. The position is in fractions of the picture.
  void sendMove(Point position, bool force) { pointer_.sendMove(position.x, position.y, force); }
  void flushMove() { pointer_.flush(); }
  /// In pixels of the host's display.
  void sendRelativeMove(double dx, double dy);
  void sendFlags(ModifierFlags flags, bool force);
  /// The next flags go out even if they repeat the last.
  void resetFlags() { pointer_.resetFlags(); }
  /// A release goes out only if its press did.
  void sendButton(MouseButton button, bool down, int clickCount, ModifierFlags flags);
  void sendScroll(double dx, double dy);
  /// A key-down, a key-up or a flags change.
  void sendKey(const InputEvent& key);

  bool holds(KeyCode key) const { return sentKeys_.contains(key); }
  bool holdsButtons() const { return !sentButtons_.empty(); }
  /// Both drop a move that is still held back.
  void releaseButtons();
  void releaseRemoteInput();

 private:
  void send(const RemoteInputEvent& event) const;

  PointerEventDispatcher pointer_;
  std::set<MouseButton> sentButtons_;
  std::set<KeyCode> sentKeys_;
};

}  // namespace qel
