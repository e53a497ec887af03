#include "store/store_file.h"

#include <sqlite3.h>

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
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

// The only results that say the content itself is bad. Everything else (full, I/O error, no
// permission, busy, locked, out of memory) may pass, so the file must be left as it is.
bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file written by a later version of the app: readable maybe, but not ours to change.
constexpr int kNewerVersion = SQLITE_FORMAT;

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
    const bool newer = std::atoi(userVersion.c_str()) > kSchemaVersion;
    return Failure{
        newer ? kNewerVersion : SQLITE_CORRUPT,
        "schema version " + userVersion + " instead of " + std::to_string(kSchemaVersion)};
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
  // A file we may not write opens anyway, read-only; its first write would fail.
  if (sqlite3_db_readonly(db, "main") == 1) {
    return Failure{SQLITE_READONLY, "the file may only be read"};
  }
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
  if (!failure) return {db, Problem::None, StoreFault::None, {}};
  sqlite3_close(db);
  return failed(failure->rc, file, std::move(failure->reason));
}

Opened failed(int rc, const fs::path& file, std::string reason) {
  // A path that is a folder, or that can't be reached, is no damaged file to move.
  const bool damage = isDamage(rc) && isRegularFile(file);
  return {nullptr, damage ? Problem::Damaged : Problem::Unavailable,
          damage ? StoreFault::Error : faultOf(rc, file), std::move(reason)};
}

namespace {

// Too little room left beside the file for even a small transaction.
bool lowOnSpace(const fs::path& file) {
  std::error_code ec;
  const fs::space_info space = fs::space(file.has_parent_path() ? file.parent_path() : ".", ec);
  return !ec && space.available < 64 * 1024;
}

bool mayWrite(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

}  // namespace

StoreFault faultOf(int rc, const fs::path& file) {
  switch (rc & 0xff) {
    case kNewerVersion: return StoreFault::Newer;
    case SQLITE_FULL: return StoreFault::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return StoreFault::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: {
      // SQLite reports a full disk while it grows its -shm file, or a folder it may not create
      // the -wal file in, only as "disk I/O error" or "unable to open".
      if (lowOnSpace(file)) return StoreFault::Full;
      const fs::path folder = file.has_parent_path() ? file.parent_path() : ".";
      std::error_code ec;
      const bool fileThere = fs::exists(file, ec);
      if (!mayWrite(folder) || (fileThere && !mayWrite(file))) return StoreFault::ReadOnly;
      return StoreFault::Error;
    }
    default: return StoreFault::Error;
  }
}

StoreFault faultOf(const std::error_code& ec) {
  if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large)
    return StoreFault::Full;
  if (ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ||
      ec == std::errc::operation_not_permitted)
    return StoreFault::ReadOnly;
  return StoreFault::Error;
}

namespace {

// "file:" URI of a path, every byte outside the unreserved set escaped.
std::string fileUri(const fs::path& file) {
  const fs::path absolute = fs::absolute(file);
  std::string uri = "file:";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : absolute.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace

sqlite3* openReadOnly(const fs::path& file, bool immutable) {
  sqlite3* db = nullptr;
  const std::string name = immutable ? fileUri(file) + "?immutable=1" : file.string();
  const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
  if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 2000);
  return db;
}

bool hasLog(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(withSuffix(file, "-wal"), ec);
  return !ec && size > 0;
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
