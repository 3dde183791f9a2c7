#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Queue.h"

namespace qel {

/// The application's icon in the desktop's tray, with a menu. Main thread only.
class StatusItem {
 public:
  /// An entry without a title is a separator.
  struct Entry {
    std::string title;
    Work action;
    bool enabled = true;
    /// Such as "Ctrl+Q".
    std::string shortcut;
  };
  using Menu = std::function<std::vector<Entry>()>;

  /// `menu` is asked before each opening, and must always give the same number of entries.
  StatusItem(const std::string& toolTip, Work onClick, Menu menu);
  ~StatusItem();

 private:
  struct Tray;
  std::unique_ptr<Tray> tray_;
};

}  // namespace qel
