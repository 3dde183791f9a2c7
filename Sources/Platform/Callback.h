#pragma once

#include <functional>
#include <utility>

namespace qel {

/// Calls a callback that its owner may have left unset.
template <class Signature, class... Arguments>
void notify(const std::function<Signature>& callback, Arguments&&... arguments) {
  if (callback) callback(std::forward<Arguments>(arguments)...);
}

}  // namespace qel
