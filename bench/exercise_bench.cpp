// Opening and playing the exercise scenes, headless (the engine's work, no GL driver): the
// load of each scene through its first two frames (the controller's start, the first
// layout and draw list), and the frames of a game being played (feedback clips waited for,
// the right/wrong mark rising and sinking, turns switching). bench/perf/exercises.py
// measures the same scenes in the real app under a GL driver.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app.h"
#include "core/engine.h"
#include "core/log.h"
#include "course/score.h"
#include "exercises/common/lista_exercicios.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.f / 60.f;
const char* const kScenes[] = {
    "Game1",           "Game14",        "Game6",          "Practice_Clothes", "Practice_Feelings",
    "Practice_Family", "Practice_Home", "Practice_School"};

struct Headless {
  fs::path data;
  std::unique_ptr<eng::Engine> engine;
  Headless() {
    eng::log::setMinLevel(eng::log::Level::Error);
    std::string tmpl = (fs::temp_directory_path() / "lumira-bench-ex-XXXXXX").string();
    data = mkdtemp(tmpl.data());
    const fs::path assets = fs::path(LUMIRA_SOURCE_DIR) / "assets";
    engine = std::make_unique<eng::Engine>(eng::EngineOptions{assets, data, 1});
    lumira::AppOptions o;
    o.assetsDir = assets;
    o.builtAssetsDir = fs::path(LUMIRA_BINARY_DIR) / "assets-built";
    o.dataDir = data;
    o.configFile = data / "settings.json";
    o.headless = true;
    o.loadFirstScene = false;
    lumira::boot(*engine, o);
    lumira::Resultado::defineDestino(lumira::Resultado::Destino::Pratica);
  }
  ~Headless() {
    engine.reset();
    fs::remove_all(data);
  }
};

void BM_OpenExerciseScene(benchmark::State& state) {
  Headless h;
  const std::string scene = kScenes[state.range(0)];
  for (auto _ : state) {
    h.engine->scenes().loadNow(scene);
    h.engine->frame(kDt);  // the controller starts: turns shuffled, the first one shown
    h.engine->frame(kDt);  // laid out and drawn
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_OpenExerciseScene)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_ExerciseFramePlaying(benchmark::State& state) {
  Headless h;
  const std::string scene = kScenes[state.range(0)];
  h.engine->scenes().loadNow(scene);
  h.engine->frame(kDt);
  for (auto _ : state) {
    auto* jogo = h.engine->scene().findFirst<lumira::ListaDeExercicios>();
    if (!jogo || jogo->encerrado()) {
      state.PauseTiming();
      h.engine->scenes().loadNow(scene);
      h.engine->frame(kDt);
      state.ResumeTiming();
    } else if (jogo->aceitaResposta()) {
      jogo->testaAcerto(jogo->rodadas % 3 ? "acerto" : "erro");
    }
    h.engine->frame(kDt);
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_ExerciseFramePlaying)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
