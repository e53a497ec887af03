/*
 * Checks that a stored hash accepts only its own password, that salts differ between calls, and
 * that a change to the salt, hash or iteration count makes verification fail.
 */
#include "password_hash.h"

#include <gtest/gtest.h>

namespace school {
namespace {

TEST(PasswordHash, OnlyTheSamePasswordVerifies) {
  PasswordHash stored = HashPassword("correct horse");
  EXPECT_GE(stored.iterations, 200000);
  EXPECT_TRUE(VerifyPassword("correct horse", stored));
  for (const char* wrong : {"", "correct hors", "correct horse ", "Correct horse", "x"}) {
    EXPECT_FALSE(VerifyPassword(wrong, stored)) << '"' << wrong << '"';
  }
}

TEST(PasswordHash, EmptyPasswordNeverMatches) {
  PasswordHash stored = HashPassword("");
  // Hashing an empty password succeeds, yet verifying refuses it even against its own hash.
  EXPECT_FALSE(VerifyPassword("", stored));
}

TEST(PasswordHash, SaltsDifferForTheSamePassword) {
  PasswordHash a = HashPassword("same");
  PasswordHash b = HashPassword("same");
  EXPECT_EQ(a.salt.size(), 16u);
  EXPECT_NE(a.salt, b.salt);
  EXPECT_NE(a.hash, b.hash);
  EXPECT_TRUE(VerifyPassword("same", a));
  EXPECT_TRUE(VerifyPassword("same", b));
}

TEST(PasswordHash, EveryStoredPartTakesPart) {
  // A low iteration count keeps the repeated checks quick.
  const PasswordHash stored = HashPassword("pw", 1000);
  PasswordHash tampered = stored;
  tampered.hash.back() ^= 1;
  EXPECT_FALSE(VerifyPassword("pw", tampered));
  tampered = stored;
  tampered.salt[0] ^= 1;
  EXPECT_FALSE(VerifyPassword("pw", tampered));
  tampered = stored;
  tampered.iterations = 1001;
  EXPECT_FALSE(VerifyPassword("pw", tampered));
  tampered = stored;
  // The bytes that remain all match, so this fails only if the length counts as well.
  tampered.hash.pop_back();
  EXPECT_FALSE(VerifyPassword("pw", tampered));
}

}  // namespace
}  // namespace school
