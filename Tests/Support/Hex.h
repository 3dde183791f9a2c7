#pragma once

#include <string>

#include "Platform/Bytes.h"

namespace qel::test {

/// Bytes from pairs of hexadecimal digits; spaces are skipped.
inline Bytes hex(std::string digits) {
  std::erase(digits, ' ');
  Bytes bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace qel::test
