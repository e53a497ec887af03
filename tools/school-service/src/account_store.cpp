/*
 * Keeps named accounts in an SQLite table, each with a salted password hash and a free-form
 * record. Public calls take the mutex before they touch the shared connection, and run their SQL
 * through a Statement that binds values, steps and reads columns. Hashing and verifying happen
 * outside the mutex, so a slow password doesn't hold up other threads. SQLite failures surface as
 * std::runtime_error, while a missing name or a wrong password is an ordinary return value.
 */
#include "account_store.h"

#include <sqlite3.h>

#include <stdexcept>

#include "password_hash.h"

namespace school {
namespace {

// Call it right after the failing call: sqlite3_errmsg describes the latest call on this
// connection, and another one could replace the text.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw std::runtime_error("accounts database: " + what + ": " + sqlite3_errmsg(db));
}

// One prepared statement, finalized on every path out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // A throw here skips the destructor, but nothing leaks: SQLite leaves the statement null when
    // prepare fails.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, columns below from 0. SQLITE_TRANSIENT makes SQLite copy the bytes,
  // so the view may end before Step, and the explicit length means it needs no terminator.
  void Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
  }
  void Bind(int index, const std::vector<unsigned char>& blob) {
    Check(sqlite3_bind_blob(stmt_, index, blob.data(), static_cast<int>(blob.size()),
                            SQLITE_TRANSIENT));
  }
  void Bind(int index, int value) { Check(sqlite3_bind_int(stmt_, index, value)); }

  // True while there is a row to read.
  bool Step() {
    // An INSERT or DELETE finishes in one call with SQLITE_DONE, so false means completed, not
    // failed.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, "step");
  }

  std::string Text(int column) const {
    // Fetch the text before asking for its byte count, since the fetch may convert the value and
    // change its size. NULL becomes an empty string.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  std::vector<unsigned char> Blob(int column) const {
    const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    return blob ? std::vector<unsigned char>(blob, blob + sqlite3_column_bytes(stmt_, column))
                : std::vector<unsigned char>();
  }
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail(db_, "bind");
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

AccountStore::AccountStore(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // Copy the message before closing, because it belongs to the handle. A failed open can still
    // leave a handle to close, and the destructor won't run after this throw.
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open " + file.string() + ": " + message);
  }
  // Another process (the command line next to a running server) may hold the lock briefly.
  sqlite3_busy_timeout(db_, 5000);
  char* error = nullptr;
  // Runs on every open; an existing table and its rows stay as they are.
  int rc = sqlite3_exec(db_,
                        "CREATE TABLE IF NOT EXISTS accounts("
                        "name TEXT PRIMARY KEY, salt BLOB, hash BLOB, iterations INTEGER, "
                        "record TEXT)",
                        nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_close(db_);
    throw std::runtime_error("cannot create the accounts table in " + file.string() + ": " +
                             message);
  }
}

AccountStore::~AccountStore() { sqlite3_close(db_); }

void AccountStore::Put(std::string_view name, std::string_view password, std::string_view record) {
  if (password.empty()) throw std::invalid_argument("the password is empty");
  PasswordHash hashed = HashPassword(password);  // slow; keep it outside the lock
  std::lock_guard lock(mutex_);
  // A name already present has its whole row replaced, record included.
  Statement insert(db_,
                   "INSERT OR REPLACE INTO accounts(name, salt, hash, iterations, record) "
                   "VALUES(?1, ?2, ?3, ?4, ?5)");
  insert.Bind(1, name);
  insert.Bind(2, hashed.salt);
  insert.Bind(3, hashed.hash);
  insert.Bind(4, hashed.iterations);
  insert.Bind(5, record);
  insert.Step();
}

bool AccountStore::Remove(std::string_view name) {
  std::lock_guard lock(mutex_);
  Statement remove(db_, "DELETE FROM accounts WHERE name = ?1");
  remove.Bind(1, name);
  remove.Step();
  // Read under the same lock as the DELETE, so the count can't come from another thread's
  // statement. Zero means no such name.
  return sqlite3_changes(db_) > 0;
}

std::vector<Account> AccountStore::List() const {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT name, record FROM accounts ORDER BY name");
  std::vector<Account> accounts;
  while (select.Step()) accounts.push_back({select.Text(0), select.Text(1)});
  return accounts;
}

std::optional<std::string> AccountStore::Check(std::string_view name,
                                               std::string_view password) const {
  if (password.empty()) return std::nullopt;
  PasswordHash stored;
  std::string record;
  {
    // The block copies the row out, then finalizes the statement before releasing the mutex, as
    // locals are destroyed in reverse order.
    std::lock_guard lock(mutex_);
    Statement select(db_, "SELECT salt, hash, iterations, record FROM accounts WHERE name = ?1");
    select.Bind(1, name);
    if (!select.Step()) return std::nullopt;
    stored.salt = select.Blob(0);
    stored.hash = select.Blob(1);
    stored.iterations = select.Int(2);
    record = select.Text(3);
  }
  if (!VerifyPassword(password, stored)) return std::nullopt;
  return record;
}

}  // namespace school
