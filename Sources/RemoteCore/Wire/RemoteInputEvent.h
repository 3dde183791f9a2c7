#pragma once

#include <optional>
#include <variant>

#include "Platform/Bytes.h"

namespace qel {

/// The bits of an event's modifier byte.
namespace ModifierFlag {
constexpr std::uint8_t shift = 1 << 0;
constexpr std::uint8_t control = 1 << 1;
constexpr std::uint8_t option = 1 << 2;
constexpr std::uint8_t command = 1 << 3;
constexpr std::uint8_t capsLock = 1 << 4;
constexpr std::uint8_t function = 1 << 5;
}  // namespace ModifierFlag

/// One action of the controller. The numbers come from the peer as they are: they may be huge or not finite.
struct RemoteInputEvent {
  static constexpr std::size_t maxPayloadSize = 32;

  /// Fractions of the shared display, from its top-left corner.
  struct MouseMove {
    double x = 0, y = 0;
    bool operator==(const MouseMove&) const = default;
  };
  /// Pixels of the shared display.
  struct MouseMoveRelative {
    double dx = 0, dy = 0;
    bool operator==(const MouseMoveRelative&) const = default;
  };
  struct MouseButton {
    /// 0 left, 1 right, 2 other.
    std::uint8_t button = 0;
    bool down = false;
    std::uint8_t clickCount = 0;
    bool operator==(const MouseButton&) const = default;
  };
  struct Scroll {
    double dx = 0, dy = 0;
    bool operator==(const Scroll&) const = default;
  };
  struct Key {
    /// A Mac virtual key code: a position on the keyboard.
    std::uint16_t keyCode = 0;
    bool down = false;
    std::uint8_t flags = 0;
    bool operator==(const Key&) const = default;
  };
  struct Flags {
    std::uint8_t flags = 0;
    bool operator==(const Flags&) const = default;
  };

  /// An alternative's position is its tag on the wire.
  std::variant<MouseMove, MouseMoveRelative, MouseButton, Scroll, Key, Flags> action;

  static RemoteInputEvent mouseMove(double x, double y) { return {MouseMove{x, y}}; }
  static RemoteInputEvent mouseMoveRelative(double dx, double dy) { return {MouseMoveRelative{dx, dy}}; }
  static RemoteInputEvent mouseButton(std::uint8_t button, bool down, std::uint8_t clickCount) {
    return {MouseButton{button, down, clickCount}};
  }
  static RemoteInputEvent scroll(double dx, double dy) { return {Scroll{dx, dy}}; }
  static RemoteInputEvent key(std::uint16_t keyCode, bool down, std::uint8_t flags) {
    return {Key{keyCode, down, flags}};
  }
  static RemoteInputEvent flags(std::uint8_t flags) { return {Flags{flags}}; }

  Bytes encode() const;
  static std::optional<RemoteInputEvent> decode(ByteSpan payload);

  bool operator==(const RemoteInputEvent&) const = default;
};

}  // namespace qel
