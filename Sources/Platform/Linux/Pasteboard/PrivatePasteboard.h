#pragma once

#include <atomic>
#include <mutex>

#include "Platform/Pasteboard.h"

namespace qel {

/// A pasteboard that no other program can see.
class PrivatePasteboard final : public Pasteboard {
 public:
  ChangeCount changeCount() const override { return changeCount_; }
  bool isUnchangedSince(ChangeCount count) override { return changeCount_ == count; }
  std::vector<std::string> types() override;
  std::optional<Bytes> data(const std::string& type, std::size_t maxBytes) override;
  ChangeCount write(std::vector<Flavor> flavors) override;

 private:
  std::mutex mutex_;
  std::vector<Flavor> flavors_;
  std::atomic<ChangeCount> changeCount_ = 0;
};

}  // namespace qel
