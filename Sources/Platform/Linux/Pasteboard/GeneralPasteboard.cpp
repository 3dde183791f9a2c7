#include "Platform/Linux/Pasteboard/PrivatePasteboard.h"
#include "Platform/Linux/Pasteboard/SelectionOwner.h"
#include "Platform/Linux/Pasteboard/SelectionReader.h"

namespace qel {
namespace {

/// The CLIPBOARD selection. Reading has an X connection of its own, so that waiting for another program holds
/// up neither our writes nor those who paste from us.
class GeneralPasteboard final : public Pasteboard {
 public:
  GeneralPasteboard(std::shared_ptr<SelectionOwner> owner, std::unique_ptr<XConnection> readerConnection)
      : owner_(std::move(owner)), reader_(std::move(readerConnection)) {}

  ChangeCount changeCount() const override { return owner_->changeCount(); }
  bool isUnchangedSince(ChangeCount count) override { return owner_->settledChangeCount() == count; }
  std::vector<std::string> types() override { return reader_.types(); }
  std::optional<Bytes> data(const std::string& type, std::size_t maxBytes) override {
    return reader_.data(type, maxBytes);
  }
  ChangeCount write(std::vector<Flavor> flavors) override { return owner_->own(flavors); }

 private:
  const std::shared_ptr<SelectionOwner> owner_;
  SelectionReader reader_;
};

std::shared_ptr<Pasteboard> openGeneralPasteboard() {
  auto owner = SelectionOwner::create(XConnection::open());
  auto readerConnection = XConnection::open();
  // Without a display there is nobody to share with.
  if (!owner || !readerConnection) return std::make_shared<PrivatePasteboard>();
  return std::make_shared<GeneralPasteboard>(std::move(owner), std::move(readerConnection));
}

}  // namespace

std::shared_ptr<Pasteboard> Pasteboard::general() {
  // Kept to the end of the process, because on X a copy lasts only as long as its owner. It is not
  // even destroyed then: Xlib calls exit() from within XOpenDisplay when the server goes at that moment.
  static const auto* const pasteboard = new std::shared_ptr<Pasteboard>(openGeneralPasteboard());
  return *pasteboard;
}

}  // namespace qel
