/*
 * Picks the data directory, creates it and opens the account database inside it, adding the demo
 * account when the database is new.
 */
#include "data_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace school {

namespace fs = std::filesystem;

fs::path DefaultDataDir() {
  // Relative values are to be ignored, as for every XDG variable.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // An unset, empty or relative value falls through to HOME.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set");
    base = fs::path(home) / ".local" / "share";
  }
  return base / "lumira2" / "school-service";
}

void PrepareDataDir(const fs::path& dir) {
  // An existing directory keeps the permissions it has.
  if (fs::is_directory(dir)) return;
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
}

std::unique_ptr<AccountStore> OpenAccounts(const fs::path& dir) {
  fs::path file = dir / "accounts.db";
  // Must be asked before the store is opened, since opening creates the file. Later runs therefore
  // do not bring back a removed demo account or reset its password.
  bool is_new = !fs::exists(file);
  auto store = std::make_unique<AccountStore>(file);
  if (is_new) {
    const char* password = std::getenv(kDemoPasswordVariable);
    store->Put(kDemoName, password && *password ? password : "lumira2", kDemoRecord);
  }
  return store;
}

}  // namespace school
