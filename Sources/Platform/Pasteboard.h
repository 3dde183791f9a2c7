#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Bytes.h"

namespace qel {

/// A clipboard: one item, offered in one or more types. Usable from any thread.
///
/// Reading the general pasteboard waits for the program that made the copy, for seconds if that is frozen,
/// and that program may be our own window. So the main thread reads it with `requestText` only. Writing is
/// quick.
class Pasteboard : public std::enable_shared_from_this<Pasteboard> {
 public:
  using ChangeCount = std::uint64_t;

  /// The item in one type.
  struct Flavor {
    Flavor(std::string type, Bytes data)
        : type(std::move(type)), data(std::make_shared<const Bytes>(std::move(data))) {}

    std::string type;
    std::shared_ptr<const Bytes> data;
  };

  static constexpr auto textType = "text/plain;charset=utf-8";
  static constexpr auto pngType = "image/png";
  static constexpr auto tiffType = "image/tiff";
  /// These two ask clipboard managers, and our own clipboard sync, to leave an item alone.
  static constexpr auto concealedType = "org.nspasteboard.ConcealedType";
  static constexpr auto passwordHintType = "x-kde-passwordManagerHint";

  /// No read returns more than this.
  static constexpr std::size_t maxDataBytes = 256 << 20;

  /// The desktop's clipboard.
  static std::shared_ptr<Pasteboard> general();
  /// A pasteboard private to this process. It keeps its item for as long as somebody holds it.
  static std::shared_ptr<Pasteboard> named(const std::string& name);

  virtual ~Pasteboard() = default;

  /// Rises with every replacement of the item, by whichever program. Costs one atomic load.
  virtual ChangeCount changeCount() const = 0;
  /// Whether the item is still the one of `count`, allowing for changes that we have not been told of yet.
  /// Ask it after several reads to be sure that they all saw the same item.
  virtual bool isUnchangedSince(ChangeCount count) = 0;

  virtual std::vector<std::string> types() = 0;
  /// Ask only for a type that `types` lists: some programs answer every request with whatever they hold.
  virtual std::optional<Bytes> data(const std::string& type, std::size_t maxBytes = maxDataBytes) = 0;
  /// The item as valid UTF-8, from the best text type among `offered`.
  std::optional<std::string> text(const std::vector<std::string>& offered);
  std::optional<std::string> text() { return text(types()); }
  /// Reads the text in the background and calls `completion` on the main queue.
  void requestText(std::function<void(std::optional<std::string>)> completion);

  // Each replaces the whole item, and returns the change count that this gave it.
  virtual ChangeCount write(std::vector<Flavor> flavors) = 0;
  ChangeCount clear() { return write({}); }
  ChangeCount setText(const std::string& text);
  /// For secrets: the item is marked so that it is neither recorded nor sent to the peer.
  ChangeCount setConcealedText(const std::string& text);
};

}  // namespace qel
