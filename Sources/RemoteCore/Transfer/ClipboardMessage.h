#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/Bytes.h"
#include "RemoteCore/Wire/ClipboardContent.h"

namespace qel {

/// The framed `clipboard` message, ready for either connection. For a text longer than the peer accepts there
/// is none, and `log` is told so.
std::optional<Bytes> frameClipboard(const ClipboardContent& content,
                                    const std::function<void(const std::string&)>& log);

}  // namespace qel
