#include "Platform/Linux/Pasteboard/SelectionReader.h"

#include <fmt/format.h>
#include <poll.h>

#include <cstring>

namespace qel {
namespace {

constexpr auto typesPatience = 2s;
/// The owner may have to encode a large image first.
constexpr auto dataPatience = 10s;
constexpr auto wholeTransferLimit = 30s;
constexpr std::size_t maxTypesBytes = 1024 * sizeof(Atom);
/// Requests take turns with this many properties, so that a late answer is not taken for that of a newer one.
constexpr unsigned propertyCount = 32;

}  // namespace

SelectionReader::SelectionReader(std::unique_ptr<XConnection> connection)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      window_(XCreateSimpleWindow(display_, connection_->root(), 0, 0, 1, 1, 0, 0, 0)) {
  XSelectInput(display_, window_, PropertyChangeMask);
}

std::vector<std::string> SelectionReader::types() {
  const std::lock_guard lock(mutex_);
  const Bytes list = request(atom("TARGETS"), maxTypesBytes, typesPatience).value_or(Bytes());
  std::vector<std::string> names;
  for (std::size_t offset = 0; offset + sizeof(Atom) <= list.size(); offset += sizeof(Atom)) {
    Atom type = None;
    std::memcpy(&type, &list[offset], sizeof type);
    if (const XOwned<char> name{XGetAtomName(display_, type)}) names.emplace_back(name.get());
  }
  return names;
}

std::optional<Bytes> SelectionReader::data(const std::string& type, std::size_t maxBytes) {
  const std::lock_guard lock(mutex_);
  return request(atom(type), maxBytes, dataPatience);
}

std::optional<Bytes> SelectionReader::request(Atom target, std::size_t maxBytes, Duration patience) {
  const Atom property = atom(fmt::format("QEL_SELECTION_{}", requestCount_++ % propertyCount));
  XDeleteProperty(display_, window_, property);
  // Forgets late answers to earlier requests.
  XSync(display_, True);
  XConvertSelection(display_, atom("CLIPBOARD"), target, property, window_, CurrentTime);

  const auto answer = await(patience, [&](const XEvent& event) {
    const auto& reply = event.xselection;
    return event.type == SelectionNotify &&
           (reply.property == property || (reply.property == None && reply.target == target));
  });
  if (!answer || answer->xselection.property == None) return std::nullopt;

  Property value = take(property, maxBytes);
  if (value.type == atom("INCR")) return collectPieces(property, maxBytes, patience);
  if (value.type == None || value.size > maxBytes) return std::nullopt;
  return std::move(value.data);
}

std::optional<Bytes> SelectionReader::collectPieces(Atom property, std::size_t maxBytes, Duration patience) {
  const auto isNewPiece = [property](const XEvent& event) {
    return event.type == PropertyNotify && event.xproperty.atom == property &&
           event.xproperty.state == PropertyNewValue;
  };
  const auto deadline = Clock::now() + wholeTransferLimit;
  std::optional<Bytes> whole = Bytes();
  while (Clock::now() < deadline && await(patience, isNewPiece)) {
    const std::size_t room = whole ? maxBytes - whole->size() : 0;
    const Property piece = take(property, room);
    if (piece.type == None) continue;
    if (piece.size == 0) return whole;
    // Too much is still taken to its end: some owners serve nobody else until then.
    if (piece.size > room) whole.reset();
    if (whole) whole->insert(whole->end(), piece.data.begin(), piece.data.end());
  }
  return std::nullopt;
}

/// Reads and deletes a property; deleting it asks the owner for the next piece.
SelectionReader::Property SelectionReader::take(Atom property, std::size_t maxBytes) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, bytesAfter = 0;
  unsigned char* items = nullptr;
  XGetWindowProperty(display_, window_, property, 0, static_cast<long>(maxBytes / 4 + 1), True,
                     AnyPropertyType, &type, &format, &count, &bytesAfter, &items);
  const XOwned<unsigned char> owned(items);
  // The server deletes only what was read whole.
  if (bytesAfter > 0) XDeleteProperty(display_, window_, property);
  const std::size_t size = count * (format == 32 ? sizeof(long) : format / 8);
  return {type, size + bytesAfter, Bytes(items, items + size)};
}

std::optional<XEvent> SelectionReader::await(Duration patience,
                                             const std::function<bool(const XEvent&)>& matches) {
  const auto deadline = Clock::now() + patience;
  while (!connection_->isLost()) {
    if (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (matches(event)) return event;
      continue;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) break;
    pollfd input{.fd = connection_->descriptor(), .events = POLLIN};
    ::poll(&input, 1, static_cast<int>(left.count()));
  }
  return std::nullopt;
}

}  // namespace qel
