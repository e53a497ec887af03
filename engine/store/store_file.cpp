#include "store/store_file.h"

#include <sqlite3.h>

#include <array>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace eng::store_file {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
    " int_value INTEGER, text_value TEXT);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Another process holding the file, or a machine out of memory or disk: the file itself may be
// fine, so it must not be moved aside.
bool isTransient(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL: return true;
    default: return false;
  }
}

// Errors that say the file could not be reached rather than that its content is bad.
bool isAccessError(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_AUTH: return true;
    default: return false;
  }
}

struct Failure {
  int rc;
  std::string reason;
};

Failure sqliteFailure(sqlite3* db, int rc, std::string_view what) {
  std::string reason(what);
  reason += ": ";
  reason += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {rc, std::move(reason)};
}

// The first column of every row `sql` returns, as text (NULL as "").
std::optional<Failure> rowsOf(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc, sql);
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(stmt, 0);
    out.emplace_back(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc, sql);
  return std::nullopt;
}

std::optional<Failure> exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc, sql);
  return std::nullopt;
}

Failure damaged(std::string reason) { return {SQLITE_CORRUPT, std::move(reason)}; }

// The prefs table must have exactly the columns the store reads and writes.
std::optional<Failure> checkColumns(sqlite3* db) {
  struct Column {
    std::string_view name, type;
    int notNull, pk;
  };
  static constexpr std::array<Column, 4> kColumns{{{"key", "TEXT", 1, 1},
                                                   {"kind", "INTEGER", 1, 0},
                                                   {"int_value", "INTEGER", 0, 0},
                                                   {"text_value", "TEXT", 0, 0}}};
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc, "reading the columns");
  size_t count = 0;
  bool match = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto text = [&](int col) {
      const auto* t = sqlite3_column_text(stmt, col);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    if (count >= kColumns.size()) {
      match = false;
    } else {
      const Column& want = kColumns[count];
      match = match && text(1) == want.name && text(2) == want.type &&
              sqlite3_column_int(stmt, 3) == want.notNull && sqlite3_column_int(stmt, 5) == want.pk;
    }
    ++count;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return sqliteFailure(db, rc, "reading the columns");
  if (!match || count != kColumns.size()) return damaged("table prefs has other columns");
  return std::nullopt;
}

// An existing file must hold exactly our table and nothing else (a trigger or view in a foreign
// file would run on our writes). Reads only: a file that fails goes aside as it was found.
std::optional<Failure> checkSchema(sqlite3* db, bool& isNew) {
  std::vector<std::string> objects;
  if (auto f = rowsOf(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1", objects)) {
    return f;
  }
  std::vector<std::string> version;
  if (auto f = rowsOf(db, "PRAGMA user_version", version)) return f;
  const std::string userVersion = version.empty() ? "" : version.front();

  isNew = objects.empty() && userVersion == "0";
  if (isNew) return std::nullopt;
  if (objects != std::vector<std::string>{"index sqlite_autoindex_prefs_1", "table prefs"}) {
    return damaged("the file holds other tables than a settings store");
  }
  if (userVersion != std::to_string(kSchemaVersion)) {
    return damaged("schema version " + userVersion + " instead of " +
                   std::to_string(kSchemaVersion));
  }
  return checkColumns(db);
}

// Checks an existing file through a read-only connection, so that a file that fails goes aside
// exactly as it was found (a writer would fold or delete its -wal file on close).
std::optional<Failure> checkExisting(const fs::path& file, bool& isNew) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::optional<Failure> failure;
  if (rc != SQLITE_OK) failure = sqliteFailure(db, rc, "open");
  if (!failure) {
    sqlite3_busy_timeout(db, 2000);
    std::vector<std::string> rows;
    failure = rowsOf(db, "PRAGMA quick_check", rows);
    if (!failure && rows != std::vector<std::string>{"ok"}) {
      failure = damaged("integrity check failed: " + (rows.empty() ? std::string() : rows.front()));
    }
  }
  if (!failure) failure = checkSchema(db, isNew);
  sqlite3_close(db);
  return failure;
}

std::optional<Failure> openForWriting(sqlite3* db, bool isNew) {
  sqlite3_busy_timeout(db, 2000);
  std::vector<std::string> rows;
  if (auto f = rowsOf(db, "PRAGMA journal_mode = WAL", rows)) return f;
  if (rows != std::vector<std::string>{"wal"}) {
    return Failure{SQLITE_CANTOPEN, "cannot switch to write-ahead logging"};
  }
  if (auto f = exec(db, "PRAGMA synchronous = FULL")) return f;
  if (isNew) return exec(db, kCreateSchema);
  return std::nullopt;
}

bool isRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

bool anyExists(const fs::path& base) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(base, ec))) return true;
  for (auto companion : kCompanions) {
    if (fs::exists(fs::symlink_status(withSuffix(base, companion), ec))) return true;
  }
  return false;
}

}  // namespace

Opened open(const fs::path& file) {
  bool isNew = true;
  std::optional<Failure> failure;
  if (isRegularFile(file)) failure = checkExisting(file, isNew);

  sqlite3* db = nullptr;
  if (!failure) {
    const int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    failure = rc == SQLITE_OK ? openForWriting(db, isNew) : sqliteFailure(db, rc, "open");
  }
  if (!failure) return {db, Problem::None, {}};
  sqlite3_close(db);

  Problem problem = Problem::Damaged;
  if (isTransient(failure->rc)) problem = Problem::Unavailable;
  // A folder we cannot write to, or a path that is a folder: moving would not help.
  if (isAccessError(failure->rc) && !isRegularFile(file)) problem = Problem::Unavailable;
  return {nullptr, problem, std::move(failure->reason)};
}

fs::path moveAside(const fs::path& file, std::string& error) {
  const std::string stamp = timestamp();
  fs::path aside = withSuffix(file, ".corrupt-" + stamp);
  for (int n = 1; anyExists(aside); ++n) {
    aside = withSuffix(file, ".corrupt-" + stamp + "-" + std::to_string(n));
  }
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) {
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
  }
  for (auto companion : kCompanions) {
    const fs::path from = withSuffix(file, companion);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, withSuffix(aside, companion), ec);
    // A log left next to a fresh file would be replayed into it.
    if (ec && !fs::remove(from, ec)) {
      error = "cannot move " + from.string() + ": " + ec.message();
      return {};
    }
  }
  return aside;
}

}  // namespace eng::store_file
