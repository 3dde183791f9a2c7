#pragma once

#include <QWindow>

#include "Platform/Queue.h"

namespace qel {

/// Puts a window where it was last left, or in the middle of the screen, and stores later moves and resizes.
class FrameAutosave : public QObject {
 public:
  /// `name` is the settings key. Make it before the window is shown.
  FrameAutosave(QWindow& window, std::string name);
  ~FrameAutosave() override;

 private:
  void restore();
  void scheduleSave();
  void save() const;

  QWindow& window_;
  const std::string name_;
  QueueSource pendingSave_;
};

}  // namespace qel
