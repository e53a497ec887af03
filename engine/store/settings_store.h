#pragma once
// The key-value settings store: small values the app keeps between runs (player names, progress,
// options). Every write is on disk when the call returns, so a crash or a killed process right
// after a write loses nothing.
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
// A file that cannot be read as such a store (not a database, damaged, another schema or a newer
// user_version) is renamed to "<file>.corrupt-<YYYYMMDD-HHMMSS>" (its -wal/-shm/-journal files
// alongside, renamed the same way) and a fresh store starts; the log names both paths. If no
// file can be opened at all, the store lives in memory for this run and the log says so.
//
// Reads come from a copy of the table held in memory; writes go to SQLite immediately. A write
// the disk refuses (full, gone) is logged as an error and still holds for this run. Use one
// store per file per process, from the main thread.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace eng {

class SettingsStore {
 public:
  // Creates missing parent folders. Never throws and never returns null.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
  // A store that keeps nothing after it is destroyed (tools, tests).
  static std::unique_ptr<SettingsStore> openInMemory();

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0.0f) const;
  std::string getString(std::string_view key, std::string_view fallback = "") const;

  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  void deleteAll();
  // Every key, sorted by bytes.
  std::vector<std::string> keys() const;

  // False when the store fell back to memory because its file could not be opened.
  bool persistent() const { return persistent_; }

 private:
  class Statements;
  using Value = std::variant<int, float, std::string>;

  SettingsStore(sqlite3* db, bool persistent);
  bool load();
  void write(std::string_view key, const Value& value);

  sqlite3* db_ = nullptr;
  bool persistent_ = false;
  std::unique_ptr<Statements> statements_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
