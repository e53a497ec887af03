#pragma once
// Boot: the services the app stands on, its components, its scenes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/engine.h"

namespace lumira {

struct AppOptions {
  std::filesystem::path assetsDir;       // scenes, templates (the source tree's assets/)
  std::filesystem::path builtAssetsDir;  // pictures, sounds, fonts made by the asset builder
  std::filesystem::path dataDir;         // the settings store and the user's files
  std::filesystem::path configFile;      // deployment settings (may not exist)
  std::string serverOverride;            // --server
  std::string caFileOverride;            // --ca-file
  std::string certificatesOverride;      // --certificates: where saved certificates go
  bool headless = true;
  bool loadFirstScene = true;
};

// The scenes in build order; index 0 is the splash.
const std::vector<std::string>& buildList();
// Registers every component scene files may name (idempotent).
void registerComponents();
// Puts every static class back in its launch state.
void resetStatics();
// Sets up the engine's services, reads the settings, loads scene 0.
void boot(eng::Engine& engine, const AppOptions& options);

// Default folders (XDG on Linux).
std::filesystem::path defaultDataDir();
std::filesystem::path defaultConfigFile();
// The store file inside a data folder.
std::filesystem::path storeFile(const std::filesystem::path& dataDir);

}  // namespace lumira
