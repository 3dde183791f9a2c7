/*
 * Carries one input action as a tag byte followed by that action's fields. The tag is the index of
 * the alternative in `action`, so the variant's order, the cases in `readFields` and the field
 * order in `FieldWriter` have to change together. Decoding reads straight through and judges
 * missing bytes once, at the end.
 */
#include "RemoteCore/Wire/RemoteInputEvent.h"

#include "RemoteCore/Wire/ByteIO.h"

namespace qel {
namespace {

using Event = RemoteInputEvent;

struct FieldWriter {
  ByteWriter& writer;

  void operator()(const Event::MouseMove& move) { writer.f64(move.x).f64(move.y); }
  void operator()(const Event::MouseMoveRelative& move) { writer.f64(move.dx).f64(move.dy); }
  void operator()(const Event::MouseButton& click) {
    writer.u8(click.button).boolean(click.down).u8(click.clickCount);
  }
  void operator()(const Event::Scroll& scroll) { writer.f64(scroll.dx).f64(scroll.dy); }
  void operator()(const Event::Key& key) { writer.u16(key.keyCode).boolean(key.down).u8(key.flags); }
  void operator()(const Event::Flags& flags) { writer.u8(flags.flags); }
};

// A missing field reads as zero here, and leaves its mark in the reader's error.
std::optional<Event> readFields(std::uint8_t tag, ByteReader& reader) {
  const auto number = [&] { return reader.f64().value_or(0); };
  const auto byte = [&] { return reader.u8().value_or(0); };
  switch (tag) {
    // Braces fix the evaluation order from left to right, so x is read before y; a call with
    // parentheses would not promise that.
    case 0: return Event{Event::MouseMove{number(), number()}};
    case 1: return Event{Event::MouseMoveRelative{number(), number()}};
    case 2: return Event{Event::MouseButton{byte(), byte() != 0, byte()}};
    case 3: return Event{Event::Scroll{number(), number()}};
    case 4: return Event{Event::Key{reader.u16().value_or(0), byte() != 0, byte()}};
    case 5: return Event{Event::Flags{byte()}};
    // An unknown tag sets no error in the reader, so it is the empty result that rejects it.
    default: return std::nullopt;
  }
}

}  // namespace

Bytes RemoteInputEvent::encode() const {
  ByteWriter writer(24);
  writer.u8(static_cast<std::uint8_t>(action.index()));
  std::visit(FieldWriter{writer}, action);
  return writer.take();
}

std::optional<RemoteInputEvent> RemoteInputEvent::decode(ByteSpan payload) {
  ByteReader reader(payload);
  // An empty payload reads as tag 0 and yields a mouse move at zero; the error test below is what
  // discards it.
  const auto event = readFields(reader.u8().value_or(0), reader);
  return reader.error() ? std::nullopt : event;
}

}  // namespace qel
