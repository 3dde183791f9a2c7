#pragma once

#include <QKeyEvent>
#include <optional>
#include <utility>

namespace qel {

/// Keeps a key that is held down from firing its shortcut again.
///
/// X repeats a held key as a release and a press with one time. Qt marks the two as a repeat only when the
/// press is already queued as it reads the release, so now and then a repeat comes as a fresh stroke, and a
/// shortcut that ignores repeats would fire. This catches those strokes for the whole application.
class KeyRepeats : public QObject {
 public:
  /// Once, before the first window.
  static void watch();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The scan code and time of the last release that Qt did not mark as a repeat.
  std::optional<std::pair<quint32, quint64>> lastRelease_;
};

}  // namespace qel
