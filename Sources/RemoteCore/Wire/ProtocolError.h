/*
 * Describes a protocol failure as a kind to branch on and a text to show; equality compares both,
 * so two errors of one kind can still differ.
 */
#pragma once

#include <cstdint>
#include <string>

namespace qel {

struct ProtocolError {
  enum class Kind { malformed, frameTooLarge, authFailed, connectionClosed };

  static ProtocolError malformed(const std::string& field);
  static ProtocolError frameTooLarge(std::int64_t length);
  static ProtocolError authFailed(const std::string& reason);
  static ProtocolError connectionClosed();

  Kind kind;
  std::string errorDescription;

  bool operator==(const ProtocolError&) const = default;
};

}  // namespace qel
