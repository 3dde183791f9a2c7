#include "Platform/Linux/Pasteboard/PrivatePasteboard.h"

#include <algorithm>
#include <map>

namespace qel {

std::shared_ptr<Pasteboard> Pasteboard::named(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<Pasteboard>> pasteboards;

  const std::lock_guard lock(mutex);
  auto pasteboard = pasteboards[name].lock();
  if (!pasteboard) pasteboards[name] = pasteboard = std::make_shared<PrivatePasteboard>();
  return pasteboard;
}

std::vector<std::string> PrivatePasteboard::types() {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> types;
  for (const auto& flavor : flavors_) types.push_back(flavor.type);
  return types;
}

std::optional<Bytes> PrivatePasteboard::data(const std::string& type, std::size_t maxBytes) {
  const std::lock_guard lock(mutex_);
  const auto found = std::ranges::find(flavors_, type, &Flavor::type);
  if (found == flavors_.end() || found->data->size() > maxBytes) return std::nullopt;
  return *found->data;
}

Pasteboard::ChangeCount PrivatePasteboard::write(std::vector<Flavor> flavors) {
  const std::lock_guard lock(mutex_);
  flavors_ = std::move(flavors);
  return ++changeCount_;
}

}  // namespace qel
