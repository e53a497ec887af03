#include "store/settings_store.h"

#include <sqlite3.h>

#include <charconv>
#include <limits>
#include <system_error>

#include "core/log.h"
#include "store/store_file.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

enum Kind : int { kInt = 1, kString = 2, kFloat = 3 };

std::string floatText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool parseFloat(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = sqlite3_column_text(stmt, col);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<size_t>(sqlite3_column_bytes(stmt, col))};
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL.
const char* textPointer(std::string_view s) { return s.data() ? s.data() : ""; }

}  // namespace

class SettingsStore::Statements {
 public:
  explicit Statements(sqlite3* db) {
    prepare(db,
            "INSERT INTO prefs(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
            "int_value = excluded.int_value, text_value = excluded.text_value",
            upsert);
    prepare(db, "DELETE FROM prefs WHERE key = ?1", deleteOne);
    prepare(db, "DELETE FROM prefs", deleteAll);
  }
  ~Statements() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(deleteOne);
    sqlite3_finalize(deleteAll);
  }
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;

  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* deleteOne = nullptr;
  sqlite3_stmt* deleteAll = nullptr;

 private:
  static void prepare(sqlite3* db, const char* sql, sqlite3_stmt*& out) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) != SQLITE_OK) {
      log::error(std::string("settings: cannot prepare a statement: ") + sqlite3_errmsg(db));
      out = nullptr;
    }
  }
};

namespace {

// Runs a prepared write and leaves it ready for the next one.
void run(sqlite3* db, sqlite3_stmt* stmt, std::string_view verb, std::string_view key) {
  const int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
  if (rc != SQLITE_DONE) {
    std::string line = "settings: cannot " + std::string(verb);
    if (!key.empty()) line += " \"" + std::string(key) + "\"";
    log::error(line + ": " + (stmt ? sqlite3_errmsg(db) : "no statement"));
  }
  if (!stmt) return;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::string reason = ec ? "cannot create its folder: " + ec.message() : std::string();
  bool movedAside = false;
  while (!ec) {
    store_file::Opened opened = store_file::open(file);
    if (opened.db) {
      std::unique_ptr<SettingsStore> store(new SettingsStore(opened.db, true));
      if (store->load()) return store;
      opened = {nullptr, store_file::Problem::Damaged, "its rows cannot be read"};
    }
    reason = opened.reason;
    if (opened.problem != store_file::Problem::Damaged || movedAside) break;

    std::string error;
    const fs::path aside = store_file::moveAside(file, error);
    if (aside.empty()) {
      reason += "; moving it aside failed: " + error;
      break;
    }
    log::warn("settings: " + file.string() + " is not a usable settings file (" + reason +
              "); moved it to " + aside.string() + " and started a fresh one");
    movedAside = true;
  }
  log::error("settings: cannot open " + file.string() + " (" + reason +
             "); settings are kept in memory for this run only");
  return openInMemory();
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, false));
}

SettingsStore::SettingsStore(sqlite3* db, bool persistent) : db_(db), persistent_(persistent) {
  if (db_) statements_ = std::make_unique<Statements>(db_);
}

SettingsStore::~SettingsStore() {
  statements_.reset();
  if (db_) sqlite3_close(db_);
}

bool SettingsStore::load() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, int_value, text_value FROM prefs", -1, &stmt,
                              nullptr);
  if (rc != SQLITE_OK) return false;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = columnText(stmt, 0);
    const auto kind = sqlite3_column_int64(stmt, 1);
    bool ok = false;
    if (kind == kInt && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
      const auto v = sqlite3_column_int64(stmt, 2);
      ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
      if (ok) values_.emplace(std::move(key), static_cast<int>(v));
    } else if (kind == kString && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
      ok = true;
      values_.emplace(std::move(key), columnText(stmt, 3));
    } else if (kind == kFloat && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
      float v = 0;
      ok = parseFloat(columnText(stmt, 3), v);
      if (ok) values_.emplace(std::move(key), v);
    }
    // One bad row should not cost the player every other setting.
    if (!ok) log::warn("settings: ignoring the unreadable value of key \"" + key + "\"");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void SettingsStore::setInt(std::string_view key, int value) { write(key, value); }
void SettingsStore::setFloat(std::string_view key, float value) { write(key, value); }
void SettingsStore::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void SettingsStore::write(std::string_view key, const Value& value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (!statements_) return;

  sqlite3_stmt* s = statements_->upsert;
  std::string text;  // bound without a copy: must outlive the step below
  if (s) {
    sqlite3_bind_text(s, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(s, 2, kInt);
      sqlite3_bind_int64(s, 3, *i);
      sqlite3_bind_null(s, 4);
    } else {
      if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(s, 2, kFloat);
        text = floatText(*f);
      } else {
        sqlite3_bind_int(s, 2, kString);
        text = std::get<std::string>(value);
      }
      sqlite3_bind_null(s, 3);
      sqlite3_bind_text(s, 4, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
  }
  run(db_, s, "save", key);
}

bool SettingsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void SettingsStore::deleteKey(std::string_view key) {
  // Also reaches a row whose value could not be read at open.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  if (!statements_) return;
  sqlite3_stmt* s = statements_->deleteOne;
  if (s) sqlite3_bind_text(s, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
  run(db_, s, "delete", key);
}

void SettingsStore::deleteAll() {
  values_.clear();
  if (statements_) run(db_, statements_->deleteAll, "delete every key", {});
}

std::vector<std::string> SettingsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

}  // namespace eng
