#pragma once
// Opening a settings file: the checks that decide whether a file on disk is a usable store, and
// moving an unusable one out of the way. Internal to store/.
#include <filesystem>
#include <string>
#include <system_error>

#include "store/settings_store.h"

struct sqlite3;

namespace eng::store_file {

enum class Problem {
  None,
  // SQLite says the file is not a database or is corrupt, or it holds something else than a
  // settings store: move it aside and start fresh.
  Damaged,
  // Nothing wrong with the content that moving it would fix (full disk, I/O error, no
  // permission, a lock held by another process, a newer version's file): leave it alone.
  Unavailable,
};

struct Opened {
  sqlite3* db = nullptr;  // owned by the caller when set
  Problem problem = Problem::None;
  StoreFault fault = StoreFault::None;
  std::string reason;
};

// Opens `file` (creating it when missing) in WAL mode with synchronous=FULL, checks it and creates
// the schema in a new file. A file that can only be read is Unavailable (ReadOnly).
Opened open(const std::filesystem::path& file);

// A read-only connection to an existing file, for taking what it holds when it can't be opened
// for writing; `immutable` reads the main file alone (no -shm needed, so it works on a full disk
// or in a read-only folder; only sound when no log with unmerged changes lies beside it).
sqlite3* openReadOnly(const std::filesystem::path& file, bool immutable);
// True when a non-empty -wal file lies beside `file` (changes not yet merged into it).
bool hasLog(const std::filesystem::path& file);

// The fault a failed SQLite call (result code rc) on `file` means for the user.
StoreFault faultOf(int rc, const std::filesystem::path& file);
// The fault a failed file-system call means.
StoreFault faultOf(const std::error_code& ec);
// Plain words for a result code, for the log ("disk I/O error", ...).
Opened failed(int rc, const std::filesystem::path& file, std::string reason);

// Renames `file` and its -wal/-shm/-journal companions to "<file>.corrupt-<YYYYMMDD-HHMMSS>…".
// Returns the new path of the main file, or an empty path (with `error` set) when it could not.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace eng::store_file
