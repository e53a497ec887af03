#pragma once
// The app booted headless in the harness, from the real scene files.
#include "app.h"
#include "render/renderer.h"
#include "testing/harness.h"

namespace lumira::test {

inline std::filesystem::path assetsDir() {
  return std::filesystem::path(LUMIRA_SOURCE_DIR) / "assets";
}

struct AppHarnessOptions {
  bool loadFirstScene = true;
  std::filesystem::path dataDir;  // empty: a fresh one
  std::filesystem::path configFile;
  // The screen the app draws on; null: the headless one boot() makes.
  std::shared_ptr<eng::render::Renderer> renderer;
};

class AppHarness : public eng::testing::Harness {
 public:
  explicit AppHarness(AppHarnessOptions o = {})
      : Harness(eng::testing::HarnessOptions{
            assetsDir(), o.dataDir, 20261223, 1.f / 60.f,
            [o](eng::Engine& e, const std::filesystem::path& dir) {
              if (o.renderer) e.provide<eng::render::Renderer>(o.renderer);
              AppOptions a;
              a.assetsDir = assetsDir();
              a.builtAssetsDir = std::filesystem::path(LUMIRA_BINARY_DIR) / "assets-built";
              a.dataDir = dir;
              a.configFile = o.configFile.empty() ? dir / "settings.json" : o.configFile;
              a.headless = true;
              a.loadFirstScene = o.loadFirstScene;
              boot(e, a);
            }}) {}
};

}  // namespace lumira::test
