// Boot, scene load and per-frame cost of the engine core.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app.h"
#include "core/component.h"
#include "core/engine.h"
#include "core/log.h"

namespace {

namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX in place and creates the folder, which is why the template
// is held in a writable string. Every call gives a new folder.
fs::path tempDir(const char* tag) {
  std::string tmpl =
      (fs::temp_directory_path() / (std::string("lumira-bench-") + tag + "-XXXXXX")).string();
  return mkdtemp(tmpl.data());
}

// The settings file lies inside the data folder, so a new data folder also starts without saved
// settings. loadFirstScene keeps its default here; the benchmarks that load their own scene clear
// it afterwards.
lumira::AppOptions options(const fs::path& data, const fs::path& assets) {
  lumira::AppOptions o;
  o.assetsDir = assets;
  o.builtAssetsDir = fs::path(LUMIRA_BINARY_DIR) / "assets-built";
  o.dataDir = data;
  o.configFile = data / "settings.json";
  o.headless = true;
  return o;
}

// A scene of 1,000 UI objects: 50 panels of 19 children, each with a rect and a graphic.
fs::path bigSceneAssets() {
  // Runs once per process: both scene benchmarks get the same path, and the file is written a
  // single time.
  static const fs::path dir = [] {
    const fs::path d = tempDir("assets");
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "templates");
    std::ofstream f(d / "scenes" / "Big.json");
    f << R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [)";
    // A panel and its children make 20 objects, so 50 panels give 1,000, with the Canvas on top.
    // The comma goes before each item but the first, since JSON allows none after the last.
    for (int p = 0; p < 50; ++p) {
      f << (p ? "," : "") << R"({ "name": "P)" << p
        << R"(", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "components": [ { "type": "Panel" } ], "children": [)";
      // Children are 40 wide and 41 apart, so they do not overlap: the last, c = 18, is at x =
      // 738.
      for (int c = 0; c < 19; ++c)
        f << (c ? "," : "") << R"({ "name": "C)" << c
          << R"(", "rect": { "sizeDelta": [40, 20], "anchoredPosition": [)" << c * 41
          << R"(, 0] }, "components": [ { "type": "Image" } ] })";
      f << "] }";
    }
    f << "] } ] }";
    // Leaving the lambda destroys the stream, which flushes and closes Big.json before a caller
    // loads it.
    return d;
  }();
  return dir;
}

void BM_BootToFirstScene(benchmark::State& state) {
  eng::log::setMinLevel(eng::log::Level::Error);
  const fs::path assets = fs::path(LUMIRA_SOURCE_DIR) / "assets";
  for (auto _ : state) {
    const fs::path data = tempDir("boot");
    {
      // The inner block destroys the engine while the clock still runs, so its teardown is part of
      // the figure, and the data folder is deleted only after that.
      eng::Engine engine({assets, data, 1});
      lumira::boot(engine, options(data, assets));
      engine.frame(1.f / 60.f);  // the splash's first update: it has started
      benchmark::DoNotOptimize(engine.scene().name());
    }
    state.PauseTiming();
    fs::remove_all(data);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BootToFirstScene)->Unit(benchmark::kMillisecond);

void BM_LoadScene1000Objects(benchmark::State& state) {
  eng::log::setMinLevel(eng::log::Level::Error);
  const fs::path assets = bigSceneAssets();
  const fs::path data = tempDir("load");
  eng::Engine engine({assets, data, 1});
  auto o = options(data, assets);
  o.loadFirstScene = false;
  lumira::boot(engine, o);
  for (auto _ : state) {
    engine.scenes().loadNow("Big");
    benchmark::DoNotOptimize(engine.scene().objectCount());
  }
  state.counters["objects"] = double(engine.scene().objectCount());
  fs::remove_all(data);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

void BM_FrameOfScene1000Objects(benchmark::State& state) {
  eng::log::setMinLevel(eng::log::Level::Error);
  const fs::path assets = bigSceneAssets();
  const fs::path data = tempDir("frame");
  eng::Engine engine({assets, data, 1});
  auto o = options(data, assets);
  o.loadFirstScene = false;
  lumira::boot(engine, o);
  engine.scenes().loadNow("Big");
  // Keeps the first frame after the load out of the timed loop.
  engine.frame(1.f / 60.f);
  for (auto _ : state) engine.frame(1.f / 60.f);
  fs::remove_all(data);
}
BENCHMARK(BM_FrameOfScene1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
