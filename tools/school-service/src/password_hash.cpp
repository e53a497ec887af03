/*
 * Derives password hashes with PBKDF2 and checks passwords against them. Both directions go
 * through Derive, so a check repeats the stored salt and iteration count exactly.
 */
#include "password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace school {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

bool Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
            std::vector<unsigned char>& out) {
  // Sizes the buffer first, because its size is also the output length requested from OpenSSL.
  out.assign(kHashBytes, 0);
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, EVP_sha256(),
                           static_cast<int>(out.size()), out.data()) == 1;
}

}  // namespace

PasswordHash HashPassword(std::string_view password, int iterations) {
  if (iterations < 1) throw std::invalid_argument("iterations must be positive");
  PasswordHash result;
  // Kept with the hash because verification must use the same count, even after the default
  // changes.
  result.iterations = iterations;
  result.salt.assign(kSaltBytes, 0);
  if (RAND_bytes(result.salt.data(), static_cast<int>(result.salt.size())) != 1) {
    throw std::runtime_error("no random bytes for a password salt");
  }
  if (!Derive(password, result.salt, iterations, result.hash)) {
    throw std::runtime_error("password hashing failed");
  }
  return result;
}

bool VerifyPassword(std::string_view password, const PasswordHash& stored) {
  // The size check also guards the comparison below, which reads kHashBytes from both buffers.
  if (password.empty() || stored.iterations < 1 || stored.salt.empty() ||
      stored.hash.size() != kHashBytes) {
    return false;
  }
  std::vector<unsigned char> candidate;
  if (!Derive(password, stored.salt, stored.iterations, candidate)) return false;
  return CRYPTO_memcmp(candidate.data(), stored.hash.data(), kHashBytes) == 0;
}

}  // namespace school
