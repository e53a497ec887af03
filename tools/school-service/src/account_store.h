// The accounts the service accepts, kept in one SQLite file:
//   accounts(name TEXT PRIMARY KEY, salt BLOB, hash BLOB, iterations INTEGER, record TEXT)
// Passwords are stored only as salted PBKDF2 hashes.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace school {

struct Account {
  std::string name;
  std::string record;
};

// Safe to share between threads. Every method throws std::runtime_error when
// the database fails.
class AccountStore {
 public:
  // Opens `file`, creating it and the table when missing.
  explicit AccountStore(const std::filesystem::path& file);
  ~AccountStore();
  AccountStore(const AccountStore&) = delete;
  AccountStore& operator=(const AccountStore&) = delete;

  // Adds the account or replaces its password and record. The caller checks the
  // name and record (see record.h); an empty password is refused with
  // std::invalid_argument since it could never sign in.
  void Put(std::string_view name, std::string_view password, std::string_view record);

  // False when there was no such account.
  bool Remove(std::string_view name);

  // All accounts by name, without their hashes.
  std::vector<Account> List() const;

  // The account's record when `password` is right, else nullopt.
  std::optional<std::string> Check(std::string_view name, std::string_view password) const;

 private:
  sqlite3* db_ = nullptr;
  mutable std::mutex mutex_;
};

}  // namespace school
