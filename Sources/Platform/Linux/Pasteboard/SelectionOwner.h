#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Linux/XConnection.h"
#include "Platform/Pasteboard.h"
#include "Platform/Queue.h"

#include <X11/Xlib.h>

namespace qel {

/// Our side of the CLIPBOARD selection: counts its changes, and serves our own copies to whoever pastes.
///
/// Its queue never waits for another X client, so any thread may wait for the queue.
class SelectionOwner : public std::enable_shared_from_this<SelectionOwner> {
 public:
  /// Null when the server can't tell us of changes.
  static std::shared_ptr<SelectionOwner> create(std::unique_ptr<XConnection> connection);

  Pasteboard::ChangeCount changeCount() const { return changeCount_; }
  /// The count once every change that the server knows of has reached us.
  Pasteboard::ChangeCount settledChangeCount();
  /// Returns the count of this very change, even if another follows at once.
  Pasteboard::ChangeCount own(const std::vector<Pasteboard::Flavor>& flavors);

 private:
  using Data = std::shared_ptr<const Bytes>;
  using Item = std::map<Atom, Data>;

  /// Data too large for one request goes in pieces, the next whenever the requestor has deleted the last.
  struct Delivery {
    Atom type = None;
    Data data;
    std::size_t offset = 0;
    QueueSource expiry;
  };
  using Destination = std::pair<Window, Atom>;

  SelectionOwner(std::unique_ptr<XConnection> connection, int changeEventType);
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }
  void settle();
  void handleEvents();
  void ownerDidChange(Window owner, Time time);
  void answer(const XSelectionRequestEvent& request);
  bool convert(Atom target, Destination destination);
  void deliverPiece(Destination destination);
  QueueSource expireLater(Destination destination);
  void endDelivery(Destination destination);

  const std::unique_ptr<XConnection> connection_;
  Display* const display_;
  const int changeEventType_;
  const Window window_;
  std::atomic<Pasteboard::ChangeCount> changeCount_ = 0;

  // The queue owns the connection and what follows.
  SerialQueue queue_{"qel.pasteboard"};
  QueueSource events_;
  Item item_;
  /// Becomes the item when the server confirms that we own the selection.
  Item offered_;
  Pasteboard::ChangeCount ownChangeCount_ = 0;
  Time ownedSince_ = CurrentTime;
  std::map<Destination, Delivery> deliveries_;
};

}  // namespace qel
