#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "Platform/Bytes.h"
#include "RemoteCore/Wire/ProtocolError.h"

namespace qel {

template <std::unsigned_integral Number>
void storeBigEndian(std::uint8_t* destination, Number value) {
  for (std::size_t i = 0; i < sizeof value; ++i) {
    destination[i] = static_cast<std::uint8_t>(value >> (8 * (sizeof value - 1 - i)));
  }
}

template <std::unsigned_integral Number>
Number loadBigEndian(const std::uint8_t* source) {
  Number value = 0;
  for (std::size_t i = 0; i < sizeof value; ++i) value = static_cast<Number>(value << 8 | source[i]);
  return value;
}

/// Numbers are big-endian; strings and blobs follow a 32-bit byte count. Calls can be chained.
class ByteWriter {
 public:
  explicit ByteWriter(std::size_t reserving = 256) { data_.reserve(reserving); }

  ByteWriter& u8(std::uint8_t value);
  ByteWriter& u16(std::uint16_t value);
  ByteWriter& u32(std::uint32_t value);
  ByteWriter& u64(std::uint64_t value);
  ByteWriter& f64(double value);
  ByteWriter& boolean(bool value);
  ByteWriter& string(std::string_view text);
  ByteWriter& raw(ByteSpan bytes);
  /// Bytes beyond `maxLength` are cut off.
  ByteWriter& blob(ByteSpan bytes, std::size_t maxLength);

  const Bytes& data() const { return data_; }
  Bytes take() { return std::move(data_); }

 private:
  template <class Number>
  ByteWriter& number(Number value);

  Bytes data_;
};

/// Reads what ByteWriter writes, from bytes that must outlive it.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan data) : data_(data) {}

  std::optional<std::uint8_t> u8();
  std::optional<std::uint16_t> u16();
  std::optional<std::uint32_t> u32();
  std::optional<std::uint64_t> u64();
  std::optional<double> f64();
  std::optional<bool> boolean();
  /// Ill-formed UTF-8 is repaired, not refused.
  std::optional<std::string> string(std::size_t maxLength);
  std::optional<Bytes> blob(std::size_t maxLength);

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return data_.size() - offset_; }
  /// The first failure of any read.
  const std::optional<ProtocolError>& error() const { return error_; }

 private:
  template <class Number>
  std::optional<Number> number(const char* field);
  std::optional<ByteSpan> counted(std::size_t maxLength, const char* field);
  std::optional<ByteSpan> take(std::size_t length, std::size_t maxLength, const char* field);

  ByteSpan data_;
  std::size_t offset_ = 0;
  std::optional<ProtocolError> error_;
};

}  // namespace qel
