#pragma once
// Opening a settings file: the checks that decide whether a file on disk is a usable store, and
// moving an unusable one out of the way. Internal to store/.
#include <filesystem>
#include <string>

struct sqlite3;

namespace eng::store_file {

enum class Problem {
  None,
  // The file is there but is no store of ours: move it aside and start fresh.
  Damaged,
  // Nothing wrong with the file that moving it would fix (locked by another process, out of
  // memory, folder not writable).
  Unavailable,
};

struct Opened {
  sqlite3* db = nullptr;  // owned by the caller when set
  Problem problem = Problem::None;
  std::string reason;
};

// Opens `file` (creating it when missing) in WAL mode with synchronous=FULL, checks it and creates
// the schema in a new file.
Opened open(const std::filesystem::path& file);

// Renames `file` and its -wal/-shm/-journal companions to "<file>.corrupt-<YYYYMMDD-HHMMSS>…".
// Returns the new path of the main file, or an empty path (with `error` set) when it could not.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace eng::store_file
