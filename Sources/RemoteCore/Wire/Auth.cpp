#include "RemoteCore/Wire/Auth.h"

#include "Platform/Crypto.h"
#include "RemoteCore/Wire/ByteIO.h"

namespace qel::Auth {

Bytes hmac(std::string_view password, ByteSpan salt) {
  return hmacSHA256(asBytes(password), salt);
}

Bytes hostProof(std::string_view password, ByteSpan salt, std::span<const std::uint64_t> tokens) {
  ByteWriter message;
  message.raw(salt);
  for (const auto token : tokens) message.u64(token);
  message.raw(asBytes("qel-host-proof-v2"));
  return hmac(password, message.data());
}

bool constantTimeEqual(ByteSpan a, ByteSpan b) {
  if (a.size() != b.size()) return false;
  // Volatile, so that the compiler can't leave the loop at the first difference.
  volatile std::uint8_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

Bytes randomBytes(std::size_t count) {
  Bytes bytes(count);
  fillWithSecureRandom(bytes);
  return bytes;
}

std::uint64_t randomToken() {
  return loadBigEndian<std::uint64_t>(randomBytes(8).data());
}

std::string randomPassword() {
  // Without I, O, 0 and 1, which are misread. 32 divides 256, so every character is as likely as any other.
  constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string code;
  for (const auto byte : randomBytes(25)) {
    if (code.size() % 6 == 5) code += '-';
    code += alphabet[byte % alphabet.size()];
  }
  return code;
}

}  // namespace qel::Auth
