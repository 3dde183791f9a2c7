#pragma once

#include <QQmlEngine>

#include "QELRemote/Models/ViewModel.h"

namespace qel {

/// How the controller pane tells the root view to make room in full screen.
class ClientUIState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool hideHeader READ hideHeader NOTIFY hideHeaderChanged)

 public:
  static ClientUIState& shared() {
    static auto* const state = new ClientUIState;
    return *state;
  }
  static ClientUIState* create(QQmlEngine*, QJSEngine*) { return keptByUs(shared()); }

  bool hideHeader() const { return hideHeader_; }
  void setHideHeader(bool hidden) {
    if (std::exchange(hideHeader_, hidden) != hidden) Q_EMIT hideHeaderChanged();
  }

 Q_SIGNALS:
  void hideHeaderChanged();

 private:
  ClientUIState() = default;

  bool hideHeader_ = false;
};

}  // namespace qel
