// Salted, slow password hashes for the account store.
#pragma once

#include <string_view>
#include <vector>

namespace school {

// Work factor for new hashes. Stored per account, so raising it later keeps old
// accounts verifiable.
inline constexpr int kPasswordIterations = 210000;

struct PasswordHash {
  std::vector<unsigned char> salt;  // 16 random bytes
  std::vector<unsigned char> hash;  // PBKDF2-HMAC-SHA256 output, 32 bytes
  int iterations = 0;
};

// Hashes `password` with a fresh random salt. Throws std::runtime_error if the
// random source or the key derivation fails.
PasswordHash HashPassword(std::string_view password, int iterations = kPasswordIterations);

// True when `password` is the one `stored` was made from. An empty password never
// matches, and neither does a malformed stored hash. Compares in constant time.
bool VerifyPassword(std::string_view password, const PasswordHash& stored);

}  // namespace school
