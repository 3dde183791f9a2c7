#pragma once

#include <QQmlEngine>

namespace qel {

/// A QML engine that knows the module QEL: all our views and the C++ types that they use.
class ViewEngine : public QQmlEngine {
 public:
  ViewEngine();
};

}  // namespace qel
