#include "Platform/Linux/Pasteboard/SelectionOwner.h"

#include <algorithm>
#include <utility>

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

namespace qel {
namespace {

/// Within the largest request of every X server.
constexpr std::size_t pieceBytes = 192 << 10;
/// A requestor that stops taking pieces does not pin the data for ever.
constexpr auto deliveryPatience = 30s;

/// Format-32 properties are arrays of long, whatever its size.
void setNumbers(Display* display, std::pair<Window, Atom> destination, Atom type,
                const std::vector<unsigned long>& numbers) {
  XChangeProperty(display, destination.first, destination.second, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(numbers.data()), std::ssize(numbers));
}

void setBytes(Display* display, std::pair<Window, Atom> destination, Atom type, ByteSpan bytes) {
  XChangeProperty(display, destination.first, destination.second, type, 8, PropModeReplace, bytes.data(),
                  std::ssize(bytes));
}

}  // namespace

std::shared_ptr<SelectionOwner> SelectionOwner::create(std::unique_ptr<XConnection> connection) {
  int firstEvent = 0, firstError = 0;
  if (!connection || !XFixesQueryExtension(connection->display(), &firstEvent, &firstError)) return nullptr;

  std::shared_ptr<SelectionOwner> owner(
      new SelectionOwner(std::move(connection), firstEvent + XFixesSelectionNotify));
  owner->queue_.wait([self = owner.get()] {
    self->events_ = self->queue_.whenReadable(self->connection_->descriptor(),
                                              weakly(self, [self] { self->handleEvents(); }));
    self->settle();
  });
  return owner;
}

SelectionOwner::SelectionOwner(std::unique_ptr<XConnection> connection, int changeEventType)
    : connection_(std::move(connection)),
      display_(connection_->display()),
      changeEventType_(changeEventType),
      window_(XCreateSimpleWindow(display_, connection_->root(), 0, 0, 1, 1, 0, 0, 0)) {
  XFixesSelectSelectionInput(display_, window_, atom("CLIPBOARD"),
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
}

Pasteboard::ChangeCount SelectionOwner::settledChangeCount() {
  queue_.wait([this] { settle(); });
  return changeCount_;
}

Pasteboard::ChangeCount SelectionOwner::own(const std::vector<Pasteboard::Flavor>& flavors) {
  return queue_.wait([&] {
    Item item;
    for (const auto& flavor : flavors) item[atom(flavor.type.c_str())] = flavor.data;
    XSetSelectionOwner(display_, atom("CLIPBOARD"), window_, CurrentTime);
    offered_ = std::move(item);
    settle();
    return ownChangeCount_;
  });
}

void SelectionOwner::settle() {
  connection_->sync();
  handleEvents();
}

void SelectionOwner::handleEvents() {
  while (!connection_->isLost() && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == changeEventType_) {
      const auto& change = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
      ownerDidChange(change.owner, change.selection_timestamp);
    } else if (event.type == SelectionRequest) {
      answer(event.xselectionrequest);
    } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
      deliverPiece({event.xproperty.window, event.xproperty.atom});
    }
  }
  if (connection_->isLost()) events_.cancel();
}

void SelectionOwner::ownerDidChange(Window owner, Time time) {
  const auto count = ++changeCount_;
  item_ = owner == window_ ? std::exchange(offered_, {}) : Item();
  if (owner != window_) return;
  ownChangeCount_ = count;
  ownedSince_ = time;
}

void SelectionOwner::answer(const XSelectionRequestEvent& request) {
  // Old clients name no property, and expect the answer under the target's name.
  const Atom property = request.property == None ? request.target : request.property;
  XEvent reply{
      .xselection = {.type = SelectionNotify,
                     .requestor = request.requestor,
                     .selection = request.selection,
                     .target = request.target,
                     .property = convert(request.target, {request.requestor, property}) ? property : None,
                     .time = request.time}};
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
}

bool SelectionOwner::convert(Atom target, Destination destination) {
  // The requestor has given up whatever was still on its way to this property.
  if (deliveries_.contains(destination)) endDelivery(destination);

  if (target == atom("TARGETS")) {
    std::vector<Atom> targets{target, atom("TIMESTAMP")};
    for (const auto& [type, data] : item_) targets.push_back(type);
    setNumbers(display_, destination, XA_ATOM, targets);
  } else if (target == atom("TIMESTAMP")) {
    setNumbers(display_, destination, XA_INTEGER, {ownedSince_});
  } else if (!item_.contains(target)) {
    return false;
  } else if (const Data& data = item_.at(target); data->size() <= pieceBytes) {
    setBytes(display_, destination, target, *data);
  } else {
    XSelectInput(display_, destination.first, PropertyChangeMask);
    setNumbers(display_, destination, atom("INCR"), {data->size()});
    deliveries_[destination] = {.type = target, .data = data, .expiry = expireLater(destination)};
  }
  return true;
}

void SelectionOwner::deliverPiece(Destination destination) {
  const auto found = deliveries_.find(destination);
  if (found == deliveries_.end()) return;
  Delivery& delivery = found->second;
  const auto rest = ByteSpan(*delivery.data).subspan(delivery.offset);
  const auto piece = rest.first(std::min(rest.size(), pieceBytes));
  setBytes(display_, destination, delivery.type, piece);
  // An empty piece marks the end.
  if (piece.empty()) return endDelivery(destination);
  delivery.offset += piece.size();
  delivery.expiry = expireLater(destination);
}

QueueSource SelectionOwner::expireLater(Destination destination) {
  return queue_.postAfter(deliveryPatience, weakly(this, [this, destination] {
                            endDelivery(destination);
                            handleEvents();
                          }));
}

void SelectionOwner::endDelivery(Destination destination) {
  deliveries_.erase(destination);
  const Window window = destination.first;
  if (std::ranges::none_of(deliveries_, [&](const auto& other) { return other.first.first == window; })) {
    XSelectInput(display_, window, NoEventMask);
  }
}

}  // namespace qel
