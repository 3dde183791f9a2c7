#include "Platform/Crypto.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <random>
#include <stdexcept>

namespace qel {

Bytes hmacSHA256(ByteSpan key, ByteSpan message) {
  Bytes digest(SHA256_DIGEST_LENGTH);
  // To OpenSSL a null key means "the previous one", not an empty one.
  const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
  // A digest left at zero would be one that anybody can answer with.
  if (!HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), message.data(), message.size(),
            digest.data(), nullptr)) {
    throw std::runtime_error("HMAC-SHA256 is not available");
  }
  return digest;
}

void fillWithSecureRandom(std::span<std::uint8_t> buffer) {
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) == 1) return;
  std::random_device kernel("/dev/urandom");
  for (auto& byte : buffer) byte = static_cast<std::uint8_t>(kernel());
}

}  // namespace qel
