#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "Platform/Pasteboard.h"
#include "Platform/Queue.h"
#include "RemoteCore/Wire/ClipboardContent.h"

namespace qel {

/// Reports what local programs copy, and writes what the peer copied without reporting that back.
///
/// Make it with std::make_shared. Every operation may be called from any thread and returns at once: the
/// pasteboard is used on a queue of our own, where a slow owner or a large image holds up nobody else.
class ClipboardSync : public std::enable_shared_from_this<ClipboardSync> {
 public:
  static constexpr Duration defaultPollInterval = 350ms;

  explicit ClipboardSync(std::shared_ptr<Pasteboard> pasteboard = resolvedPasteboard(),
                         Duration pollInterval = defaultPollInterval);

  /// The pasteboard that QEL_CLIPBOARD_PASTEBOARD names, or else the general one.
  static std::shared_ptr<Pasteboard> resolvedPasteboard();

  /// What was copied before this call is never reported.
  void start();
  void stop();
  /// Takes the place of any content that still waits to be written.
  void apply(ClipboardContent content);

  /// What is copied while the sync is disabled is never reported. It does not affect `apply`.
  void setEnabled(bool enabled);
  bool isEnabled() const { return isEnabled_; }

  // Set before `start`; called on the main queue.
  std::function<void(const ClipboardContent&)> onLocalContent;
  std::function<void()> onAppliedRemote;

 private:
  bool wants(Pasteboard::ChangeCount count) const;
  void applyIncoming();
  void poll();
  std::optional<ClipboardContent> readItem();
  bool holds(const ClipboardContent& content);
  Pasteboard::ChangeCount write(const ClipboardContent& content);

  const std::shared_ptr<Pasteboard> pasteboard_;
  const Duration pollInterval_;
  std::atomic<bool> isStarted_ = false;
  std::atomic<bool> isEnabled_ = true;
  /// The change count when the sync was last started or enabled.
  std::atomic<Pasteboard::ChangeCount> baseline_ = 0;
  std::mutex incomingMutex_;
  std::optional<ClipboardContent> incoming_;

  // The queue owns what follows it.
  SerialQueue queue_{"qel.clipboard"};
  QueueSource timer_;
  Pasteboard::ChangeCount lastChangeCount_ = 0;
};

}  // namespace qel
