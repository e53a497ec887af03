#pragma once
// The key-value settings store: small values the app keeps between runs (player names, progress,
// options). Every write is on disk when the call returns true, so a crash or a killed process
// right after it loses nothing.
//
// A key holds one value of one kind (int, float or string). Reading a key as another kind than
// the one it holds gives the fallback; writing replaces both value and kind. Keys are arbitrary
// UTF-8 strings.
//
// File format (SQLite 3, journal_mode=WAL, synchronous=FULL):
//
//   PRAGMA user_version = 1;
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,
//                      int_value INTEGER, text_value TEXT);
//
//   kind 1 = int     value in int_value, text_value NULL
//   kind 2 = string  value in text_value, int_value NULL
//   kind 3 = float   value in text_value as the shortest decimal text that reads back to the
//                    same float ("0.1", "-2.5e-07", "inf", "nan"), int_value NULL
//
// What is on disk is never given up for a problem that moving the file would not fix:
// - A file SQLite reports as damaged (not a database, corrupt, a failed integrity check) or that
//   holds something else than a settings store is renamed to "<file>.corrupt-<YYYYMMDD-HHMMSS>"
//   (its -wal/-shm/-journal files alongside) and a fresh store starts; the log names both paths.
// - Anything else (full disk, I/O error, no permission, another process holding a lock, a file
//   from a newer version) leaves the file exactly as it is. The store then reads what it can
//   (read-only) and runs with fault() set; writes change the values in memory and are saved
//   with the next write that gets through, so freeing space is enough to go on saving. A file
//   that could not be read at all is never written to in that run (its values are unknown).
//
// Reads come from a copy of the table held in memory. Use one store per file per process, from
// the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng {

// Why changes are not on disk.
enum class StoreFault {
  None,      // everything written is saved
  Full,      // the disk (or the folder's quota) is full
  ReadOnly,  // the file or its folder may not be written
  Error,     // an I/O error, a lock held elsewhere
  Newer,     // the file was written by a newer version: it is only read
};

class SettingsStore {
 public:
  // Creates missing parent folders. Never throws and never returns null.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
  // A store that keeps nothing after it is destroyed (tools, tests); it never has a fault.
  static std::unique_ptr<SettingsStore> openInMemory();

  // Makes one last attempt to save what is still unsaved.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = "") const;

  // Each write saves every change still unsaved, then itself; true when all of it is on disk.
  // False leaves the new value in memory for this run, to be saved with a later write.
  bool setInt(std::string_view key, int value);
  bool setFloat(std::string_view key, float value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // Runs `changes` (writes to this store) as one save that happens completely or not at all.
  // False when it could not be saved: then every value is back as it was before, as if the
  // changes had never been made (nothing of them is saved later either).
  bool atomically(const std::function<void()>& changes);

  bool hasKey(std::string_view key) const;
  // Every key, sorted by bytes.
  std::vector<std::string> keys() const;

  // None while everything written is on disk; else why the last save (or the open) failed.
  StoreFault fault() const { return fault_; }
  // Counts the times the store went from saving to not saving (the open counts); a caller that
  // tells the user once per fault compares it with the count it last told about.
  int faultEpisode() const { return faultEpisode_; }
  // True while the store has its file open for writing.
  bool persistent() const { return statements_ != nullptr; }

 private:
  class Statements;
  using Value = std::variant<int, float, std::string>;
  // A change not yet on disk: a value, or a deleted key (nullopt).
  using Change = std::optional<Value>;

  SettingsStore(std::filesystem::path file, bool backed);
  void attach(sqlite3* db);
  void noteFault(StoreFault f);
  bool write(std::string_view key, Change change);
  // Saves every unsaved change in one transaction.
  bool save();
  int bindUpsert(const std::string& key, const Value& value);
  int bindDelete(const std::string& key);
  // Loads the values of a file that can't be opened for writing; false when it exists but
  // could not be read.
  bool readWhatItHolds();
  // Opens the file for writing again after a fault; false (fault kept) when it still can't.
  bool reconnect();

  std::filesystem::path file_;
  bool backed_ = false;       // false: an in-memory store by design
  bool mayReconnect_ = true;  // false once the file's content could not be read
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  std::map<std::string, Value, std::less<>> values_;
  std::map<std::string, Change, std::less<>> unsaved_;
  bool unsavedDeleteAll_ = false;
  int grouping_ = 0;
  StoreFault fault_ = StoreFault::None;
  int faultEpisode_ = 0;
};

}  // namespace eng
