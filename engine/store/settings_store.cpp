/*
 * Keeps settings in an in-memory map that answers the reads, with an SQLite table behind it. A
 * write changes the map, records the change in unsaved_ and calls save(), which sends everything
 * pending in one transaction. Pending changes are dropped only after a successful commit, so a
 * failed save is repeated by the next write or by the destructor. If the file cannot be opened for
 * writing, the store runs without statements_, and save() tries to reconnect first, unless the
 * file's content could not be read.
 */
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

// These numbers are stored in the kind column, so changing one would make existing rows unreadable
// or read as another kind.
enum Kind : int { kInt = 1, kString = 2, kFloat = 3 };

// to_chars without a precision writes the shortest text that reads back to the same float,
// whatever the locale: 0.1f becomes "0.1".
std::string floatText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// The whole text has to be used up: "1.5" is accepted, while "1.5x", " 1.5" and an empty text are
// refused.
bool parseFloat(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A NULL column gives an empty string. The byte count is asked for after the text, since fetching
// the text may convert the value, and it keeps any zero bytes inside the string.
std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = sqlite3_column_text(stmt, col);
  if (!text) return {};
  return {reinterpret_cast<const char*>(text),
          static_cast<size_t>(sqlite3_column_bytes(stmt, col))};
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL.
const char* textPointer(std::string_view s) { return s.data() ? s.data() : ""; }

}  // namespace

// Owns the three write statements, prepared once per connection. It must be destroyed before the
// connection is closed, because sqlite3_close refuses while statements are still open.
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
  // Finalizing a null statement does nothing, so a failed prepare needs no special case here.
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
      // A null statement makes later writes through it return SQLITE_ERROR, which save() treats
      // like any other failed write.
      out = nullptr;
    }
  }
};

namespace {

// Reads every row of the prefs table into `out`; the SQLite result of the read (SQLITE_DONE when
// all of it was read).
int loadRows(sqlite3* db,
             std::map<std::string, std::variant<int, float, std::string>, std::less<>>& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM prefs", -1, &stmt,
                              nullptr);
  if (rc != SQLITE_OK) return rc;
  // Rows read before an error stay in `out`, so callers use the map only when the result is
  // SQLITE_DONE.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = columnText(stmt, 0);
    const auto kind = sqlite3_column_int64(stmt, 1);
    bool ok = false;
    // The column type is checked first because SQLite would otherwise convert silently, for
    // instance text without digits to 0.
    if (kind == kInt && sqlite3_column_type(stmt, 2) == SQLITE_INTEGER) {
      const auto v = sqlite3_column_int64(stmt, 2);
      // The column holds 64 bits: 3000000000 does not fit an int, so that row is skipped instead
      // of wrapping to a negative number.
      ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
      if (ok) out.emplace(std::move(key), static_cast<int>(v));
    } else if (kind == kString && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
      ok = true;
      out.emplace(std::move(key), columnText(stmt, 3));
    } else if (kind == kFloat && sqlite3_column_type(stmt, 3) == SQLITE_TEXT) {
      float v = 0;
      ok = parseFloat(columnText(stmt, 3), v);
      if (ok) out.emplace(std::move(key), v);
    }
    // One bad row should not cost the player every other setting.
    if (!ok) log::warn("settings: ignoring the unreadable value of key \"" + key + "\"");
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Runs a prepared write and leaves it ready for the next one; its SQLite result.
int run(sqlite3_stmt* stmt) {
  const int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
  if (!stmt) return rc;
  // The reset ends the statement's execution, and clearing the bindings drops pointers to the
  // caller's strings, which were bound without a copy.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // A finished write reports SQLITE_DONE; turning it into SQLITE_OK lets save() chain it with
  // exec() under a single check.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

const char* faultWords(StoreFault f) {
  switch (f) {
    case StoreFault::Full: return "the disk is full";
    case StoreFault::ReadOnly: return "it may not be written";
    case StoreFault::Newer: return "a newer version wrote it";
    default: return "an error";
  }
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
  std::unique_ptr<SettingsStore> store(new SettingsStore(file, true));
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  std::string reason = ec ? "cannot create its folder: " + ec.message() : std::string();
  StoreFault fault = ec ? store_file::faultOf(ec) : StoreFault::Error;
  bool movedAside = false;
  // Runs at most twice: a damaged file is moved aside once and the second pass starts a fresh one.
  // Any other problem, or damage found again, leaves the loop. If the folder could not be created,
  // the loop is skipped altogether.
  while (!ec) {
    store_file::Opened opened = store_file::open(file);
    if (opened.db) {
      std::map<std::string, Value, std::less<>> rows;
      const int rc = loadRows(opened.db, rows);
      if (rc == SQLITE_DONE) {
        // The rows are taken over only after a complete read, so a store never starts with part of
        // its settings.
        store->values_ = std::move(rows);
        store->attach(opened.db);
        return store;
      }
      opened = store_file::failed(rc, file,
                                  std::string("reading its rows: ") + sqlite3_errmsg(opened.db));
      sqlite3_close(opened.db);
    }
    reason = opened.reason;
    fault = opened.fault;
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
  store->noteFault(fault);
  // This decides whether the store may ever write in this run. Saving over a file whose values are
  // unknown could destroy them.
  store->mayReconnect_ = store->readWhatItHolds();
  log::error("settings: cannot save to " + file.string() + " (" + reason + "); " +
             (store->mayReconnect_
                  ? "going on with what it holds and saving changes as soon as it can be written"
                  : "its content could not be read, so nothing is written to it in this run"));
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::openInMemory() {
  return std::unique_ptr<SettingsStore>(new SettingsStore({}, false));
}

SettingsStore::SettingsStore(fs::path file, bool backed)
    : file_(std::move(file)), backed_(backed) {}

SettingsStore::~SettingsStore() {
  // save() may reconnect here, so changes made while the file was unavailable still get a last
  // chance. It has to come before the statements and the connection are released.
  if (backed_ && (unsavedDeleteAll_ || !unsaved_.empty()) && !save()) {
    log::error("settings: " + std::to_string(unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0)) +
               " changes of this run could not be saved to " + file_.string());
  }
  statements_.reset();
  if (db_) sqlite3_close(db_);
}

// Takes ownership of db. No connection may be attached yet, as an earlier one would not be closed
// here; save() reconnects only while statements_ is null.
void SettingsStore::attach(sqlite3* db) {
  db_ = db;
  statements_ = std::make_unique<Statements>(db_);
}

bool SettingsStore::readWhatItHolds() {
  // A missing file returns true, but a failed check returns false, since the file may exist and
  // hold values.
  std::error_code ec;
  // Nothing saved yet (no file, or one left empty by a failed first start): nothing to lose.
  if (!fs::exists(file_, ec)) return !ec;
  if (fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) == 0 && !ec) return true;
  // The ordinary read-only open goes first; the immutable one is a fallback for when that cannot
  // be opened or read.
  for (bool immutable : {false, true}) {
    // The main file alone would miss the changes still in its log.
    if (immutable && store_file::hasLog(file_)) break;
    sqlite3* db = store_file::openReadOnly(file_, immutable);
    if (!db) continue;
    std::map<std::string, Value, std::less<>> rows;
    const int rc = loadRows(db, rows);
    sqlite3_close(db);
    if (rc == SQLITE_DONE) {
      values_ = std::move(rows);
      return true;
    }
  }
  return false;
}

// Only the step from None to a fault counts as a new episode: None, Full, ReadOnly is one, and a
// second begins only after a save has set None again.
void SettingsStore::noteFault(StoreFault f) {
  if (f != StoreFault::None && fault_ == StoreFault::None) ++faultEpisode_;
  fault_ = f;
}

// A missing key and a key of another kind both give the fallback. Nothing is converted, so a key
// set with setInt(key, 1) gives the fallback in getFloat too.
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

bool SettingsStore::setInt(std::string_view key, int value) { return write(key, value); }
bool SettingsStore::setFloat(std::string_view key, float value) { return write(key, value); }
bool SettingsStore::setString(std::string_view key, std::string_view value) {
  // string_view does not convert to std::string implicitly, so the string is built here for the
  // variant to accept it.
  return write(key, std::string(value));
}
// Also reaches a row whose value could not be read at open.
bool SettingsStore::deleteKey(std::string_view key) { return write(key, std::nullopt); }

bool SettingsStore::deleteAll() {
  values_.clear();
  if (!backed_) return true;
  // Earlier pending changes are pointless once the table is emptied. Later ones gather in unsaved_
  // again, and save() applies them after the delete.
  unsaved_.clear();
  unsavedDeleteAll_ = true;
  return save();
}

// The map is updated even if saving fails, so reads see the new value at once. It is copied from
// `change` first, because `change` is moved into unsaved_ further down.
bool SettingsStore::write(std::string_view key, Change change) {
  auto it = values_.find(key);
  if (!change) {
    if (it != values_.end()) values_.erase(it);
  } else if (it != values_.end()) {
    it->second = *change;
  } else {
    values_.emplace(std::string(key), *change);
  }
  if (!backed_) return true;
  // Only the latest change per key is kept: setting a key to 1 and then 2 while the disk is full
  // leaves a single pending write of 2. A delete is recorded even when the key is not in the map.
  auto u = unsaved_.find(key);
  if (u != unsaved_.end()) {
    u->second = std::move(change);
  } else {
    unsaved_.emplace(std::string(key), std::move(change));
  }
  return save();
}

bool SettingsStore::atomically(const std::function<void()>& changes) {
  // The copies include changes that were already pending before the call, so after a failed save
  // those are still waiting while the new ones are gone.
  auto values = values_;
  auto unsaved = unsaved_;
  const bool deleteAll = unsavedDeleteAll_;
  // While grouping_ is above 0, save() returns true without writing, so the writes inside
  // `changes` only pile up. A nested call is likewise saved by the outermost one.
  ++grouping_;
  changes();
  --grouping_;
  if (save()) return true;
  values_ = std::move(values);
  unsaved_ = std::move(unsaved);
  unsavedDeleteAll_ = deleteAll;
  return false;
}

bool SettingsStore::save() {
  if (!backed_ || grouping_ > 0) return true;
  if (!unsavedDeleteAll_ && unsaved_.empty()) return true;
  if (!statements_ && !reconnect()) return false;

  // IMMEDIATE takes the write lock at the start, so a lock held elsewhere shows up here and not
  // halfway through the changes.
  int rc = exec(db_, "BEGIN IMMEDIATE");
  // The delete must run before the single changes, or it would wipe out values set after
  // deleteAll().
  if (rc == SQLITE_OK && unsavedDeleteAll_) rc = run(statements_->deleteAll);
  for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it) {
    rc = it->second ? bindUpsert(it->first, *it->second) : bindDelete(it->first);
  }
  if (rc == SQLITE_OK) rc = exec(db_, "COMMIT");
  if (rc == SQLITE_OK) {
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    if (fault_ != StoreFault::None) log::info("settings: saving to " + file_.string() + " again");
    noteFault(StoreFault::None);
    return true;
  }
  // The message is copied before the rollback, which would replace it on the connection. Some
  // errors make SQLite roll back by itself; autocommit is then on again and no ROLLBACK is needed.
  const std::string error = sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
  const StoreFault f = store_file::faultOf(rc, file_);
  // Logged only when the fault begins; otherwise each write on a full disk would repeat the
  // message.
  if (fault_ == StoreFault::None) {
    log::error("settings: cannot save to " + file_.string() + " (" + error + ", " + faultWords(f) +
               "); the changes are kept for this run and saved with the next write that works");
  }
  noteFault(f);
  return false;
}

// Fills the column that fits the kind and sets the other to NULL: int 7 becomes kind 1 with
// int_value 7, float 0.1f becomes kind 3 with text_value "0.1".
int SettingsStore::bindUpsert(const std::string& key, const Value& value) {
  sqlite3_stmt* s = statements_->upsert;
  if (!s) return SQLITE_ERROR;
  std::string text;  // bound without a copy: must outlive the step below
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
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
    sqlite3_bind_text(s, 4, textPointer(text), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return run(s);
}

int SettingsStore::bindDelete(const std::string& key) {
  sqlite3_stmt* s = statements_->deleteOne;
  if (!s) return SQLITE_ERROR;
  sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return run(s);
}

// Called by save() while no statements exist. Success does not clear the fault; that happens after
// the commit. The file's rows are not loaded again, so the values in memory stay in force.
bool SettingsStore::reconnect() {
  if (!mayReconnect_) return false;
  std::error_code ec;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    noteFault(store_file::faultOf(ec));
    return false;
  }
  store_file::Opened opened = store_file::open(file_);
  if (!opened.db) {
    // A file found damaged now is not moved in the middle of a run: the values in memory came
    // from it.
    noteFault(opened.fault == StoreFault::None ? StoreFault::Error : opened.fault);
    return false;
  }
  attach(opened.db);
  return true;
}

// True for a value of any kind. A row skipped as unreadable at open counts as absent, though it is
// still in the file.
bool SettingsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

std::vector<std::string> SettingsStore::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

}  // namespace eng
