// scene-lint: builds every scene and template under an assets folder and reports
// every problem (syntax, unknown components or fields, dangling references,
// unknown methods, missing pictures and sounds, template parameters and repeats that
// don't fit their template). Exit 0 when all are clean.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app.h"
#include "assets/catalog.h"
#include "core/engine.h"
#include "core/log.h"
#include "data/file_factory.h"

int main(int argc, char** argv) {
  std::filesystem::path assets = "assets", built;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--built" && i + 1 < argc) {
      built = argv[++i];
    } else if (a == "--help") {
      std::puts("usage: scene-lint [ASSETS_DIR] [--built BUILT_ASSETS_DIR]");
      return 0;
    } else {
      assets = a;
    }
  }
  eng::log::setEcho(false);
  eng::Engine engine({assets, {}, 1});
  lumira::registerComponents();
  eng::data::FileObjectFactory factory(assets);
  std::shared_ptr<eng::assets::Catalog> catalog;
  std::error_code ec;
  if (!built.empty() && std::filesystem::exists(built / "catalog.json", ec)) {
    catalog = eng::assets::Catalog::open(built);
    factory.setAssetCheck([catalog](eng::AssetKind kind, const std::string& name) {
      return catalog->exists(kind, name);
    });
  } else {
    std::fprintf(stderr,
                 "scene-lint: no built assets given; picture and sound names not checked\n");
  }
  const auto errors = factory.checkAll();
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  const size_t files = factory.sceneNames().size() + factory.templateNames().size();
  std::printf("scene-lint: %zu files, %zu problems\n", files, errors.size());
  return errors.empty() ? 0 : 1;
}
