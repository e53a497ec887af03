#pragma once
// Fault injection for the settings store, the way SQLite's own tests do it: a thin sqlite3_vfs
// around the default one that makes chosen calls fail with a chosen result (SQLITE_FULL,
// SQLITE_IOERR, SQLITE_READONLY, ...). While a FaultyVfs lives it is SQLite's default VFS, so
// every connection the app opens goes through it; with no fault armed it only passes calls on.
//
//   test::FaultyVfs vfs;
//   vfs.fail({test::FaultyVfs::Call::Write, SQLITE_FULL, test::FaultyVfs::File::Wal});
//   ... the app writes: the write fails as on a full disk ...
//   vfs.heal();  // space freed
//
// Destroy it after every connection opened through it is closed.
#include <sqlite3.h>

#include <array>
#include <cstddef>

namespace test {

class FaultyVfs {
 public:
  // The calls a fault can hit. Open on a main database file with SQLITE_READONLY opens it
  // read-only instead, as SQLite does with a file it may not write.
  enum class Call { Open, Read, Write, Sync, Truncate, ShmMap, Count };
  enum class File { Any, Main, Wal };

  struct Fault {
    Call call;
    int rc;
    File file = File::Any;
    int skip = 0;       // matching calls that still succeed before the first failure
    bool once = false;  // fail one call only, then heal
  };

  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  void fail(const Fault& f);
  void heal() { armed_ = false; }
  bool armed() const { return armed_; }
  // Calls failed so far.
  int failures() const { return failures_; }
  // Calls of a kind made so far (failed or not).
  int calls(Call c) const { return calls_[static_cast<std::size_t>(c)]; }

  // Used by the wrapper's callbacks.
  bool shouldFail(Call c, File f);
  int failWith() const { return fault_.rc; }
  sqlite3_vfs* real() const { return real_; }

 private:
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  Fault fault_{Call::Open, SQLITE_OK};
  bool armed_ = false;
  int skipped_ = 0;
  int failures_ = 0;
  std::array<int, static_cast<std::size_t>(Call::Count)> calls_{};
};

}  // namespace test
