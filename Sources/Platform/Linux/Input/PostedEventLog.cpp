#include "Platform/Linux/Input/PostedEventLog.h"

#include <X11/X.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace qel {
namespace {

// An event that the server dropped must not lend its marker to a later one of the user's.
constexpr Duration entryLifetime = 5s;

struct Registry {
  std::mutex mutex;
  std::vector<PostedEventLog*> logs;
};

// Never destroyed: an injector may still be releasing keys while the process ends.
Registry& registry() {
  static auto* const shared = new Registry;
  return *shared;
}

}  // namespace

PostedEventLog::PostedEventLog() {
  const std::lock_guard lock(registry().mutex);
  registry().logs.push_back(this);
}

PostedEventLog::~PostedEventLog() {
  const std::lock_guard lock(registry().mutex);
  std::erase(registry().logs, this);
}

void PostedEventLog::note(int xType, unsigned detail, const InputEvent& cause) {
  const std::lock_guard lock(registry().mutex);
  for (PostedEventLog* log : registry().logs) {
    log->dropExpired();
    log->entries_.push_back({xType, detail, cause, Clock::now()});
  }
}

void PostedEventLog::dropExpired() {
  const Instant oldest = Clock::now() - entryLifetime;
  while (!entries_.empty() && entries_.front().postedAt < oldest) entries_.pop_front();
}

void PostedEventLog::annotate(int xType, unsigned detail, InputEvent& delivered) {
  const std::lock_guard lock(registry().mutex);
  dropExpired();
  const auto found = std::ranges::find_if(entries_, [&](const Entry& entry) {
    if (entry.xType != xType) return false;
    return xType == MotionNotify ? entry.cause.location == delivered.location : entry.detail == detail;
  });
  if (found == entries_.end()) return;
  delivered.clickCount = found->cause.clickCount;
  delivered.marker = found->cause.marker;
  // Events arrive in the order posted, so the earlier ones never will.
  entries_.erase(entries_.begin(), found + 1);
}

}  // namespace qel
