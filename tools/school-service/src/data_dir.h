// Where the service keeps its accounts, certificate and key.
#pragma once

#include <filesystem>
#include <memory>

#include "account_store.h"

namespace school {

// Name and record of the account every new data dir starts with.
inline constexpr const char* kDemoName = "demo";
inline constexpr const char* kDemoRecord =
    "1001*N*Demo Student*1*English*Lumira 2*L2-A*2026-01-01*demo@example.com";
// The demo password comes from this environment variable, or is "lumira2" when unset.
inline constexpr const char* kDemoPasswordVariable = "LUMIRA2_SCHOOL_DEMO_PASSWORD";

// $XDG_DATA_HOME/lumira2/school-service, else ~/.local/share/lumira2/school-service.
std::filesystem::path DefaultDataDir();

// Creates `dir` (owner-only when new) if missing.
void PrepareDataDir(const std::filesystem::path& dir);

// Opens <dir>/accounts.db; when the file is new, seeds it with the demo account.
std::unique_ptr<AccountStore> OpenAccounts(const std::filesystem::path& dir);

}  // namespace school
