// The settings store under injected faults (full disk, I/O errors, read-only files): what was
// saved is never given up, what could not be saved is said so and saved with a later write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/log.h"
#include "store/settings_store.h"
#include "support/faulty_vfs.h"

namespace {
namespace fs = std::filesystem;
using eng::SettingsStore;
using eng::StoreFault;
using test::FaultyVfs;
using Call = FaultyVfs::Call;
using File = FaultyVfs::File;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a player had saved before anything went wrong.
const std::map<std::string, int> kSaved = {
    {"priAcesso", 1}, {"usuariosom_ativo", 0}, {"Ana", 1}, {"Anausuariopontos_didaticos_3", 8}};

class StoreFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("LUMIRA_STORE_LOG"))
      eng::log::setSink([](eng::log::Level, std::string_view) {});
    std::string pattern = (fs::temp_directory_path() / "lumira-faults-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "prefs.sqlite";
  }
  void TearDown() override {
    eng::log::setSink({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  void seed() {
    auto store = SettingsStore::open(file);
    for (const auto& [k, v] : kSaved) store->setInt(k, v);
    store->setString("usuario_usuarios", "Ana,");
  }
  // Every value saved before is in the file, read without the faulty layer.
  void expectSavedValuesThere(const std::vector<std::string>& alsoSaved = {},
                              const std::vector<std::string>& notSaved = {}) {
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->fault(), StoreFault::None);
    for (const auto& [k, v] : kSaved) EXPECT_EQ(store->getInt(k, -1), v) << k;
    EXPECT_EQ(store->getString("usuario_usuarios"), "Ana,");
    for (const auto& k : alsoSaved) EXPECT_TRUE(store->hasKey(k)) << k << " was not saved";
    for (const auto& k : notSaved) EXPECT_FALSE(store->hasKey(k)) << k << " was saved";
  }
  std::vector<std::string> folder() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
  }
  bool nothingMovedAside() const {
    for (const auto& name : folder())
      if (name.find(".corrupt-") != std::string::npos) return false;
    return true;
  }

  fs::path dir;
  fs::path file;
};

TEST_F(StoreFaultTest, AFaultAtOpenLeavesTheFileAsItIsAndTheStoreRunsOnWhatItRead) {
  struct Case {
    const char* name;
    FaultyVfs::Fault fault;
    StoreFault want;
    bool readable;    // the saved values are there for the run
    bool savesLater;  // once the fault is gone, the next write saves
  };
  const std::vector<Case> cases = {
      {"read-only file",
       {Call::Open, SQLITE_READONLY, File::Main},
       StoreFault::ReadOnly,
       true,
       true},
      {"file that can't be opened",
       {Call::Open, SQLITE_IOERR, File::Main},
       StoreFault::Error,
       false,
       false},
      {"I/O error in the check",
       {Call::Read, SQLITE_IOERR, File::Main, 0, true},
       StoreFault::Error,
       true,
       true},
      {"I/O error on every read",
       {Call::Read, SQLITE_IOERR, File::Main},
       StoreFault::Error,
       false,
       false},
      {"full disk growing the -shm file",
       {Call::ShmMap, SQLITE_IOERR},
       StoreFault::Error,
       true,
       true},
      {"full disk creating the -wal file",
       {Call::Open, SQLITE_FULL, File::Wal},
       StoreFault::Full,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    seed();
    const std::string before = readBytes(file);
    {
      FaultyVfs vfs;
      vfs.fail(c.fault);
      auto store = SettingsStore::open(file);
      EXPECT_GT(vfs.failures(), 0);
      EXPECT_EQ(store->fault(), c.want);
      EXPECT_EQ(store->faultEpisode(), 1);
      EXPECT_FALSE(store->persistent());
      EXPECT_EQ(store->getInt("Anausuariopontos_didaticos_3"), c.readable ? 8 : 0);
      // Changes still count for this run.
      EXPECT_EQ(store->setInt("during", 1), c.fault.once) << "saved before the fault was gone";
      EXPECT_EQ(store->getInt("during"), 1);
      EXPECT_TRUE(nothingMovedAside());
      EXPECT_TRUE(readBytes(file) == before) << "the file was changed";

      vfs.heal();
      EXPECT_EQ(store->setInt("after", 2), c.savesLater);
      EXPECT_EQ(store->fault() == StoreFault::None, c.savesLater);
    }
    EXPECT_TRUE(nothingMovedAside());
    if (c.savesLater) {
      expectSavedValuesThere({"during", "after"});
    } else {
      EXPECT_TRUE(readBytes(file) == before) << "a file that could not be read was written";
      expectSavedValuesThere({}, {"during", "after"});
    }
  }
}

TEST_F(StoreFaultTest, ANewStoreOnAFullDiskIsCreatedOnceThereIsSpace) {
  FaultyVfs vfs;
  vfs.fail({Call::Write, SQLITE_FULL});
  {
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->fault(), StoreFault::Full);
    EXPECT_FALSE(store->setInt("priAcesso", 1));
    vfs.heal();
    EXPECT_TRUE(store->setInt("usuariosom_ativo", 1));
    EXPECT_TRUE(store->persistent());
  }
  auto store = SettingsStore::open(file);
  EXPECT_EQ(store->getInt("priAcesso"), 1);
  EXPECT_EQ(store->getInt("usuariosom_ativo"), 1);
  EXPECT_TRUE(nothingMovedAside());
}

// During a run: a failed write reports false, stays in memory and goes to disk with the next
// write that works, whatever the fault and wherever in the session it strikes.
TEST_F(StoreFaultTest, AFailedWriteIsSavedWithTheNextOneThatWorks) {
  struct Case {
    const char* name;
    FaultyVfs::Fault fault;
    StoreFault want;
  };
  const std::vector<Case> cases = {
      {"full disk at the first write", {Call::Write, SQLITE_FULL, File::Wal}, StoreFault::Full},
      {"I/O error at the first write", {Call::Write, SQLITE_IOERR, File::Wal}, StoreFault::Error},
      {"read-only at the first write",
       {Call::Write, SQLITE_READONLY, File::Wal},
       StoreFault::ReadOnly},
      {"I/O error at a commit mid-session",
       {Call::Sync, SQLITE_IOERR, File::Wal, 2},
       StoreFault::Error},
      {"full disk at a commit mid-session",
       {Call::Write, SQLITE_FULL, File::Wal, 3},
       StoreFault::Full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    seed();
    FaultyVfs vfs;
    {
      auto store = SettingsStore::open(file);
      ASSERT_EQ(store->fault(), StoreFault::None);
      vfs.fail(c.fault);
      std::vector<bool> results;
      for (int i = 0; i < 4; ++i) results.push_back(store->setInt("w" + std::to_string(i), i));
      EXPECT_FALSE(results.back());
      EXPECT_EQ(store->fault(), c.want);
      EXPECT_EQ(store->faultEpisode(), 1);
      EXPECT_FALSE(store->deleteKey("Ana"));
      EXPECT_FALSE(store->hasKey("Ana"));
      EXPECT_TRUE(nothingMovedAside());

      vfs.heal();
      EXPECT_TRUE(store->setInt("healed", 1));
      EXPECT_EQ(store->fault(), StoreFault::None);
      // The next fault is a new one to tell about.
      vfs.fail({Call::Write, SQLITE_FULL, File::Wal, 0, true});
      EXPECT_FALSE(store->setInt("again", 1));
      EXPECT_EQ(store->faultEpisode(), 2);
    }
    // The store's last attempt when it closes saved "again" (the fault struck once).
    vfs.heal();
    auto store = SettingsStore::open(file);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store->getInt("w" + std::to_string(i), -1), i);
    EXPECT_FALSE(store->hasKey("Ana"));
    EXPECT_EQ(store->getInt("healed"), 1);
    EXPECT_EQ(store->getInt("again"), 1);
    EXPECT_EQ(store->getInt("Anausuariopontos_didaticos_3"), 8);
  }
}

TEST_F(StoreFaultTest, AnAtomicChangeThatCannotBeSavedIsUndoneCompletely) {
  seed();
  FaultyVfs vfs;
  {
    auto store = SettingsStore::open(file);
    vfs.fail({Call::Write, SQLITE_FULL, File::Wal});
    EXPECT_FALSE(store->setInt("earlier", 1));  // unsaved before the group: stays unsaved
    const bool saved = store->atomically([&] {
      store->setInt("Carla", 1);
      store->setString("usuario_usuarios", "Ana,Carla,");
      store->deleteKey("Ana");
    });
    EXPECT_FALSE(saved);
    EXPECT_FALSE(store->hasKey("Carla"));
    EXPECT_EQ(store->getString("usuario_usuarios"), "Ana,");
    EXPECT_EQ(store->getInt("Ana"), 1);
    EXPECT_EQ(store->getInt("earlier"), 1);
    EXPECT_FALSE(store->atomically([&] { store->deleteAll(); }));
    EXPECT_EQ(store->getInt("priAcesso"), 1);

    vfs.heal();
    EXPECT_TRUE(store->atomically([&] { store->setInt("Bruno", 0); }));
  }
  expectSavedValuesThere({"earlier", "Bruno"}, {"Carla"});
}

// Another program holding the write lock (a second copy of the app, a backup tool): the values
// are read, nothing is moved, writes wait for the lock and are saved once it is let go.
TEST_F(StoreFaultTest, ALockHeldByAnotherProgramCostsNothing) {
  seed();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto store = SettingsStore::open(file);
    EXPECT_EQ(store->getInt("Anausuariopontos_didaticos_3"), 8);
    EXPECT_FALSE(store->setInt("while locked", 1));
    EXPECT_EQ(store->fault(), StoreFault::Error);
    EXPECT_TRUE(nothingMovedAside());

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->setInt("after", 1));
  }
  expectSavedValuesThere({"while locked", "after"});
}

}  // namespace
