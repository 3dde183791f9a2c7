#include "RemoteCore/Wire/ByteIO.h"

#include <algorithm>
#include <bit>

#include "Platform/Text.h"

namespace qel {

template <class Number>
ByteWriter& ByteWriter::number(Number value) {
  data_.resize(data_.size() + sizeof value);
  storeBigEndian(data_.data() + data_.size() - sizeof value, value);
  return *this;
}

ByteWriter& ByteWriter::u8(std::uint8_t value) {
  return number(value);
}

ByteWriter& ByteWriter::u16(std::uint16_t value) {
  return number(value);
}

ByteWriter& ByteWriter::u32(std::uint32_t value) {
  return number(value);
}

ByteWriter& ByteWriter::u64(std::uint64_t value) {
  return number(value);
}

ByteWriter& ByteWriter::f64(double value) {
  return u64(std::bit_cast<std::uint64_t>(value));
}

ByteWriter& ByteWriter::boolean(bool value) {
  return u8(value ? 1 : 0);
}

ByteWriter& ByteWriter::string(std::string_view text) {
  return blob(asBytes(text), text.size());
}

ByteWriter& ByteWriter::raw(ByteSpan bytes) {
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return *this;
}

ByteWriter& ByteWriter::blob(ByteSpan bytes, std::size_t maxLength) {
  const auto used = bytes.first(std::min(bytes.size(), maxLength));
  return u32(static_cast<std::uint32_t>(used.size())).raw(used);
}

std::optional<ByteSpan> ByteReader::take(std::size_t length, std::size_t maxLength, const char* field) {
  if (length > maxLength || length > remaining()) {
    if (!error_) error_ = ProtocolError::malformed(field);
    return std::nullopt;
  }
  offset_ += length;
  return data_.subspan(offset_ - length, length);
}

template <class Number>
std::optional<Number> ByteReader::number(const char* field) {
  const auto bytes = take(sizeof(Number), sizeof(Number), field);
  return bytes ? std::optional(loadBigEndian<Number>(bytes->data())) : std::nullopt;
}

std::optional<ByteSpan> ByteReader::counted(std::size_t maxLength, const char* field) {
  const auto length = u32();
  return length ? take(*length, maxLength, field) : std::nullopt;
}

std::optional<std::uint8_t> ByteReader::u8() {
  return number<std::uint8_t>("u8");
}

std::optional<std::uint16_t> ByteReader::u16() {
  return number<std::uint16_t>("u16");
}

std::optional<std::uint32_t> ByteReader::u32() {
  return number<std::uint32_t>("u32");
}

std::optional<std::uint64_t> ByteReader::u64() {
  return number<std::uint64_t>("u64");
}

std::optional<double> ByteReader::f64() {
  const auto bits = u64();
  return bits ? std::optional(std::bit_cast<double>(*bits)) : std::nullopt;
}

std::optional<bool> ByteReader::boolean() {
  const auto byte = u8();
  return byte ? std::optional(*byte != 0) : std::nullopt;
}

std::optional<std::string> ByteReader::string(std::size_t maxLength) {
  const auto bytes = counted(maxLength, "string");
  return bytes ? std::optional(repairUTF8(asText(*bytes))) : std::nullopt;
}

std::optional<Bytes> ByteReader::blob(std::size_t maxLength) {
  const auto bytes = counted(maxLength, "blob");
  return bytes ? std::optional(toBytes(*bytes)) : std::nullopt;
}

}  // namespace qel
