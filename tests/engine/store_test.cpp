/*
 * Exercises a key/value settings store kept in an SQLite file, through its own calls and by
 * looking at the file it leaves behind. The fixture gives a test its own temporary folder; tests
 * of persistence write through one store, let it go and open the same path again, so the values
 * checked come from disk. Helpers edit the file between those two steps, as raw bytes or through
 * SQLite directly, while no store has it open. A LogCapture takes over the log sink for its
 * lifetime, so it has to exist before the open whose warnings or errors are to be counted.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/log.h"
#include "store/settings_store.h"

namespace {
namespace fs = std::filesystem;
using eng::SettingsStore;
using namespace std::string_literals;

// Lines logged while it lives.
struct LogCapture {
  LogCapture() {
    // The sink keeps a pointer to this object, so a capture must not be copied or moved while it
    // is installed. The line is copied because a string_view need not outlive the call.
    eng::log::setSink([this](eng::log::Level level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  // Installs an empty sink instead of putting an earlier one back, so captures must follow one
  // another and not nest. Where a test declares the capture before the store, the store is
  // destroyed first and anything it logs while closing is still caught.
  ~LogCapture() { eng::log::setSink({}); }
  std::vector<std::string> at(eng::log::Level level) const {
    std::vector<std::string> out;
    for (const auto& [l, text] : lines) {
      if (l == level) out.push_back(text);
    }
    return out;
  }
  std::vector<std::pair<eng::log::Level, std::string>> lines;
};

std::string readBytes(const fs::path& p) {
  // Binary mode keeps the bytes as they are on disk. A file that can't be opened yields an empty
  // string, not an error.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  // Replaces the whole content, or creates the file. The stream doesn't create folders, so the
  // parent must already exist.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file directly, the way another program would.
void execSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // An ASSERT in a helper returns from the helper only: the calling test is marked failed but
  // carries on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied before SQLite frees it, and the connection is closed before rc is
  // asserted, so a failed statement doesn't leave the file open for the rest of the test.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumira-store-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The "data" folder is not created here, so a first open has to create the folder as well as
    // the file.
    file = dir / "data" / "settings.db";
  }
  void TearDown() override {
    // With an error_code, a failed removal is ignored instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  std::unique_ptr<SettingsStore> open() { return SettingsStore::open(file); }

  // Files next to the store whose names start with "settings.db.corrupt-".
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    // Iterating a folder that doesn't exist would throw, and no folder exists before the first
    // open.
    if (!fs::exists(file.parent_path())) return out;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      if (entry.path().filename().string().starts_with("settings.db.corrupt-")) {
        out.push_back(entry.path());
      }
    }
    // Directory order is unspecified. After sorting, a moved file comes before its own "-wal"
    // companion, because a prefix sorts first; the list holds both.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
  fs::path file;
};

TEST_F(StoreTest, MissingKeysGiveTheFallback) {
  auto store = open();
  EXPECT_TRUE(store->persistent());
  // Opening alone creates the file, before anything is written.
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(store->getInt("level"), 0);
  EXPECT_EQ(store->getString("name"), "");
  EXPECT_EQ(store->getFloat("volume"), 0.0f);
  EXPECT_EQ(store->getInt("level", 7), 7);
  EXPECT_EQ(store->getString("name", "guest"), "guest");
  EXPECT_EQ(store->getFloat("volume", 0.5f), 0.5f);
  // Asking for a key with a fallback must not store that fallback.
  EXPECT_FALSE(store->hasKey("level"));
  EXPECT_TRUE(store->keys().empty());
}

// A key answers only to the kind it was last written with, before and after a reopen.
TEST_F(StoreTest, AKeyHoldsOneKindAndWritingReplacesIt) {
  struct Case {
    const char* name;
    std::function<void(SettingsStore&)> write;
    int wantInt;
    float wantFloat;
    std::string wantString;
  };
  // The cases share one file and one key and run in order, so each write replaces the kind left by
  // the one before: the last turns a float back into an int. The string "42" must not be readable
  // as an int, so getInt gives its fallback, -1.
  const std::vector<Case> cases = {
      {"int", [](SettingsStore& s) { s.setInt("k", 42); }, 42, -1.0f, "fallback"},
      {"string", [](SettingsStore& s) { s.setString("k", "42"); }, -1, -1.0f, "42"},
      {"float", [](SettingsStore& s) { s.setFloat("k", 4.2f); }, -1, 4.2f, "fallback"},
      {"int again", [](SettingsStore& s) { s.setInt("k", -3); }, -3, -1.0f, "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner scope closes this store, so the second round of checks reads the file and not
      // its memory.
      auto store = open();
      c.write(*store);
      EXPECT_EQ(store->getInt("k", -1), c.wantInt);
      EXPECT_EQ(store->getFloat("k", -1.0f), c.wantFloat);
      EXPECT_EQ(store->getString("k", "fallback"), c.wantString);
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("k", -1), c.wantInt);
    EXPECT_EQ(reopened->getFloat("k", -1.0f), c.wantFloat);
    EXPECT_EQ(reopened->getString("k", "fallback"), c.wantString);
    // Four writes of different kinds leave a single key, not one entry per kind.
    EXPECT_EQ(reopened->keys(), std::vector<std::string>{"k"});
  }
}

TEST_F(StoreTest, ExtremeValuesSurviveAReopenExactly) {
  const std::vector<int> ints = {std::numeric_limits<int>::min(), -1, 0,
                                 std::numeric_limits<int>::max()};
  const std::vector<float> floats = {0.1f,
                                     -2.5e-7f,
                                     -0.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  // The s suffix makes a std::string that keeps the zero byte and what follows; a plain literal
  // would be cut to "nul".
  const std::vector<std::string> strings = {"", "José 日本語 🎉", "line\nbreak\ttab", "nul\0inside"s,
                                            std::string(100000, 'x')};
  {
    auto store = open();
    for (size_t i = 0; i < ints.size(); ++i) store->setInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store->setFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) {
      store->setString("s" + std::to_string(i), strings[i]);
    }
    store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = open();
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->getInt("i" + std::to_string(i)), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) {
    // Compares bits because -0.0f == 0.0f would hide a lost sign. The fallback 99.0f is none of
    // the stored values, so a missing key can't pass.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->getFloat("f" + std::to_string(i), 99.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << floats[i];
  }
  for (size_t i = 0; i < strings.size(); ++i) {
    // The first string is empty, so a non-empty fallback is needed to tell "stored as empty" from
    // "missing".
    EXPECT_EQ(store->getString("s" + std::to_string(i), "fallback"), strings[i]) << i;
  }
  // NaN is unequal to itself, so it is tested by class. A missing key would give 0 and fail.
  EXPECT_TRUE(std::isnan(store->getFloat("nan")));
}

// Player names become keys: whatever they contain must stay data.
TEST_F(StoreTest, KeysAreDataNotSql) {
  // The last two keys differ only after the zero byte, so a store that cut keys there would merge
  // them. The empty key and the padded one must also stay as given.
  const std::vector<std::string> keys = {"it's",
                                         "\"quoted\"",
                                         "a; DROP TABLE prefs; --",
                                         "'); DROP TABLE prefs; --",
                                         "%",
                                         "_",
                                         "?1",
                                         "José",
                                         "日本語 🎉",
                                         " padded ",
                                         "",
                                         "nul\0inside"s,
                                         "nul"};
  {
    auto store = open();
    // Values start at 1 because 0 is what getInt returns for a missing key.
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], int(i) + 1);
    // Wildcards of LIKE must not widen a delete.
    store->deleteKey("%");
    store->deleteKey("_");
  }
  std::vector<std::string> want;
  for (const auto& k : keys) {
    if (k != "%" && k != "_") want.push_back(k);
  }
  // std::string orders by bytes, so keys() is expected in byte order: the empty key first, the
  // UTF-8 ones that start with a non-ASCII byte last.
  std::sort(want.begin(), want.end());

  auto store = open();
  EXPECT_EQ(store->keys(), want);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "%" || keys[i] == "_") continue;
    EXPECT_EQ(store->getInt(keys[i]), int(i) + 1) << keys[i];
  }
}

TEST_F(StoreTest, DeletingOneKeyOrAllOfThemLasts) {
  {
    auto store = open();
    store->setInt("a", 1);
    store->setString("b", "two");
    store->setFloat("c", 3.0f);
    store->deleteKey("b");
    // Removing a key that was never set must change nothing.
    store->deleteKey("never-set");
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getString("b", "gone"), "gone");
  }
  {
    auto store = open();
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"a", "c"}));
    store->deleteAll();
    EXPECT_TRUE(store->keys().empty());
    // A write after deleteAll shows the store still works, and the reopen below must find this key
    // alone.
    store->setInt("after", 5);
  }
  auto store = open();
  EXPECT_EQ(store->keys(), std::vector<std::string>{"after"});
}

// The process may die at any moment after a write returns (killed by the system, power lost on a
// phone): what was written must be there on the next start.
TEST_F(StoreTest, AWriteIsKeptWhenTheProcessDiesRightAfterIt) {
  enum class Death { Killed, Exited };
  for (Death death : {Death::Killed, Death::Exited}) {
    SCOPED_TRACE(death == Death::Killed ? "SIGKILL" : "_exit");
    {
      // Closed before the fork, since an SQLite connection must not be carried into a child
      // process. deleteAll drops what the previous round left, and the two keys give the child
      // something to overwrite and something to delete.
      auto store = open();
      store->deleteAll();
      store->setInt("stale", 1);
      store->setString("replaced", "old");
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = SettingsStore::open(file);
      store->setInt("score", 1234);
      store->setString("replaced", "new");
      store->setFloat("volume", 0.75f);
      store->deleteKey("stale");
      // SIGKILL can't be caught, so the store's destructor never runs and nothing can be flushed
      // late.
      if (death == Death::Killed) kill(getpid(), SIGKILL);
      // _exit also skips destructors and exit handlers. It keeps the child from running on into
      // the parent's checks as well.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms the child died the intended way; a crash or an early exit would make the checks
    // below meaningless.
    if (death == Death::Killed) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    auto store = open();
    EXPECT_EQ(store->getInt("score"), 1234);
    EXPECT_EQ(store->getString("replaced"), "new");
    EXPECT_EQ(store->getFloat("volume"), 0.75f);
    EXPECT_FALSE(store->hasKey("stale"));
  }
}

// Other tools and later versions read this file: its layout is a contract.
TEST_F(StoreTest, FileLayoutIsTheDocumentedOne) {
  {
    auto store = open();
    store->setInt("n", -7);
    store->setString("s", "text");
    store->setFloat("f", 0.1f);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Runs a query and joins the columns of a row with "|", writing NULL for a null. A failed query
  // gives a short or empty list, which the comparisons then reject.
  auto rows = [&](const char* sql) {
    std::vector<std::string> out;
    sqlite3_exec(
        db, sql,
        [](void* p, int n, char** values, char**) {
          std::string row;
          for (int i = 0; i < n; ++i)
            row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
          // The callback has to be a plain function pointer and can't capture, so the result list
          // travels through the void pointer.
          static_cast<std::vector<std::string>*>(p)->push_back(row);
          return 0;
        },
        &out, nullptr);
    return out;
  };
  EXPECT_EQ(rows("PRAGMA user_version"), std::vector<std::string>{"1"});
  // WAL mode is recorded in the file itself, so a new connection reports it.
  EXPECT_EQ(rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // Kinds are 1 for int, 2 for string and 3 for float. A float is kept as text, and 0.1f must
  // appear as "0.1", not as its longer expansion 0.100000001.
  EXPECT_EQ(rows("SELECT key, kind, typeof(int_value), int_value, typeof(text_value), text_value"
                 " FROM prefs ORDER BY key"),
            (std::vector<std::string>{"f|3|null|NULL|text|0.1", "n|1|integer|-7|null|NULL",
                                      "s|2|null|NULL|text|text"}));
  sqlite3_close(db);
}

TEST_F(StoreTest, ARowThatCannotBeReadIsSkippedAndTheRestLoads) {
  { open()->setInt("good", 3); }
  execSql(file,
          "INSERT INTO prefs VALUES('unknown kind', 9, 1, NULL);"
          "INSERT INTO prefs VALUES('int as text', 1, NULL, 'x');"
          "INSERT INTO prefs VALUES('too big', 1, 9000000000, NULL);"
          "INSERT INTO prefs VALUES('bad float', 3, NULL, '1.5 apples');");
  LogCapture log;
  auto store = open();
  EXPECT_EQ(store->keys(), std::vector<std::string>{"good"});
  EXPECT_EQ(store->getInt("good"), 3);
  // One warning for each of the four rows: an unknown kind, an int with no int value, 9000000000,
  // which is above the int maximum of 2147483647, and a number followed by other text.
  EXPECT_EQ(log.at(eng::log::Level::Warn).size(), 4u);
  EXPECT_TRUE(asideFiles().empty());
  // Such a row can still be replaced or removed.
  store->setInt("too big", 1);
  store->deleteKey("unknown kind");
  store.reset();
  // "too big" now loads because its row was replaced; the two rows left untouched are still
  // skipped.
  EXPECT_EQ(open()->keys(), (std::vector<std::string>{"good", "too big"}));
}

// Builds a store file with enough rows to span many pages, closed cleanly.
void makeFilledStore(const fs::path& file) {
  auto store = SettingsStore::open(file);
  for (int i = 0; i < 300; ++i) {
    // The letter follows the index, so "player 1" holds 200 times 'b'. In total that is 60000
    // bytes of values, more than fourteen pages of 4096 bytes.
    store->setString("player " + std::to_string(i), std::string(200, char('a' + i % 26)));
  }
}

void overwrite(const fs::path& file, size_t offset, const std::string& bytes) {
  // Opening for both reading and writing keeps the existing content; output alone would empty the
  // file. The file must already exist.
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(std::streamoff(offset));
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

TEST_F(StoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"garbage with a garbage log",
       [](const fs::path& f) {
         writeBytes(f, std::string(3000, '\x5a') + "not a database");
         // A log beside the store has to move together with it, under the moved file's name plus
         // "-wal".
         writeBytes(fs::path(f.string() + "-wal"), "junk log");
       }},
      {"damaged header",
       [](const fs::path& f) {
         makeFilledStore(f);
         // Changes the last character of the magic text at the start of an SQLite file, leaving
         // the rest intact.
         overwrite(f, 0, "SQLite format 9");
       }},
      {"truncated",
       [](const fs::path& f) {
         makeFilledStore(f);
         // The extra 100 bytes make the cut fall inside a page.
         fs::resize_file(f, fs::file_size(f) / 2 + 100);
       }},
      {"zeroed page",
       [](const fs::path& f) {
         makeFilledStore(f);
         // With 4096-byte pages this blanks the fourth one, so the header still looks valid and
         // the damage lies further in.
         overwrite(f, 4096 * 3, std::string(4096, '\0'));
       }},
      {"another program's database",
       [](const fs::path& f) {
         // A sound database with the expected version number but no prefs table: the version alone
         // must not be enough to accept it.
         execSql(f, "CREATE TABLE players(name TEXT); PRAGMA user_version = 1;");
       }},
      {"prefs with other columns",
       [](const fs::path& f) {
         execSql(f,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); PRAGMA user_version = 1;");
       }},
      {"our table with a trigger",
       [](const fs::path& f) {
         makeFilledStore(f);
         execSql(f,
                 "CREATE TABLE log(k); CREATE TRIGGER t AFTER INSERT ON prefs "
                 "BEGIN INSERT INTO log VALUES(new.key); END;");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the files moved aside by the previous case, which asideFiles would otherwise find
    // again. The folder is recreated because some cases write the file directly.
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    c.damage(file);
    const std::string before = readBytes(file);
    const fs::path wal(file.string() + "-wal");
    const bool hadWal = fs::exists(wal);
    const std::string walBefore = hadWal ? readBytes(wal) : "";

    {
      LogCapture log;
      auto store = open();
      EXPECT_TRUE(store->persistent());
      EXPECT_TRUE(store->keys().empty());
      store->setInt("fresh", 1);

      const auto aside = asideFiles();
      // regex_match needs the whole name to fit, so the "-wal" companion is not picked as the main
      // file.
      const auto main = std::find_if(aside.begin(), aside.end(), [](const fs::path& p) {
        return std::regex_match(p.filename().string(),
                                std::regex(R"(settings\.db\.corrupt-\d{8}-\d{6})"));
      });
      ASSERT_NE(main, aside.end()) << (aside.empty() ? "nothing moved" : aside.front().string());
      // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content.
      EXPECT_TRUE(readBytes(*main) == before) << "moved file differs";
      if (hadWal) {
        EXPECT_TRUE(readBytes(fs::path(main->string() + "-wal")) == walBefore)
            << "moved log differs";
      }
      const auto warnings = log.at(eng::log::Level::Warn);
      // A single warning must name both the old and the new path, so that the moved data can be
      // found.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(main->string()), std::string::npos) << warnings[0];
      EXPECT_TRUE(log.at(eng::log::Level::Error).empty());
    }
    LogCapture log;
    auto reopened = open();
    EXPECT_EQ(reopened->keys(), std::vector<std::string>{"fresh"});
    // The replacement store must open without a word: the move happens once, not on each start.
    EXPECT_TRUE(log.lines.empty());
  }
}

// A later version's file is the player's progress, not damage: it stays as it is, is read
// where it can be, and is not written to.
TEST_F(StoreTest, AFileOfANewerVersionIsReadAndLeftAsItIs) {
  makeFilledStore(file);
  // Nothing but the version number changes, so the rows stay readable.
  execSql(file, "PRAGMA user_version = 2;");
  const std::string before = readBytes(file);
  {
    LogCapture log;
    auto store = open();
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->fault(), eng::StoreFault::Newer);
    EXPECT_EQ(store->getString("player 1"), std::string(200, 'b'));
    EXPECT_FALSE(store->setInt("fresh", 1));
    // The capture spans both the open and the refused write, and together they may log one error.
    EXPECT_EQ(log.at(eng::log::Level::Error).size(), 1u);
  }
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(readBytes(file) == before);
}

TEST_F(StoreTest, AnEmptyFileIsANewStoreNotADamagedOne) {
  fs::create_directories(file.parent_path());
  // SQLite takes a zero-length file as an empty database, so there is nothing to move aside.
  writeBytes(file, "");
  LogCapture log;
  auto store = open();
  store->setString("name", "Ana");
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(asideFiles().empty());
  store.reset();
  EXPECT_EQ(open()->getString("name"), "Ana");
}

// The app must still run, for this session, where no file can be opened.
TEST_F(StoreTest, WithoutAUsableFileTheStoreLivesInMemory) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& dir)> prepare;
  };
  const std::vector<Case> cases = {
      {"folder path is a file",
       [](const fs::path& d) {
         // The store's parent folder can't be created because a regular file holds that name.
         writeBytes(d / "blocker", "x");
         return d / "blocker" / "settings.db";
       }},
      {"file path is a folder",
       [](const fs::path& d) {
         // The inner folder keeps the obstacle from being empty, and the last check of the test
         // looks for it.
         fs::create_directories(d / "settings.db" / "inside");
         return d / "settings.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = c.prepare(dir);
    LogCapture log;
    auto store = SettingsStore::open(path);
    EXPECT_FALSE(store->persistent());
    store->setInt("level", 3);
    store->setString("name", "Ana");
    EXPECT_EQ(store->getInt("level"), 3);
    EXPECT_EQ(store->getString("name"), "Ana");
    store->deleteKey("level");
    EXPECT_EQ(store->keys(), std::vector<std::string>{"name"});
    const auto errors = log.at(eng::log::Level::Error);
    // One error covers the open and the writes after it; the missing file is not reported again
    // per write.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    // Nothing was moved: the obstacle is not a damaged store.
    EXPECT_TRUE(log.at(eng::log::Level::Warn).empty());
  }
  EXPECT_TRUE(fs::is_directory(dir / "settings.db" / "inside"));
}

}  // namespace
