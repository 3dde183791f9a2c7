#pragma once

#include <cstdint>
#include <string_view>

namespace qel {

/// A decimal 16-bit number with an optional sign. Anything else, blanks included, means the control port.
std::uint16_t parsePort(std::string_view text);

}  // namespace qel
