// The real flight scenes "Game_0" … "Game_10" and "Tutorial" (BM_FlightTutorial, past
// its pages) as the app runs them at 1280×720: the
// scene file opened (terrain, airports, landmark, the chosen airplane), then frames of
// the whole engine (fixed steps, components, Bullet, the 3D and 2D passes, the swap and
// the driver's finish) while the airplane climbs away from the runway along its route,
// so the view sweeps from the airport to the far terrain. Needs a display: run under
// `xvfb-run -a -s "-screen 0 1280x720x24"`.
//
// Counters (per lesson): cpu_ms_median / cpu_ms_p90 whole-process CPU per frame (the
// software rasteriser's threads included); open_ms the wall time of opening the scene
// and drawing its first frame; triangles / draw_calls of the 3D pass in the last frame;
// peak_rss_mib the process's peak so far (run one lesson alone to read it for a flight).
// SKIP_TERRAIN=1 leaves the terrain out, WHOLE_TERRAIN=1 draws it as one full-detail
// mesh (as before the chunks), SKIP_PANEL=1 the flight's interface; BENCH_START=S starts
// the climb S seconds on (higher, farther along); BENCH_AT=x,y,z holds the airplane
// there, with the mission off (a view from above the route, for pictures); BENCH_W / BENCH_H for
// another window size; LUMIRA_BENCH_SHOT=prefix writes prefix<scene>.png of the last
// frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app.h"
#include "core/engine.h"
#include "core/object.h"
#include "platform/window.h"
#include "render/gl_renderer.h"
#include "flight/move_aviao.h"
#include "flight/terreno.h"
#include "flight/tuto.h"
#include "render/mesh_library.h"
#include "render/mesh_renderer.h"
#include "shell/estaticos.h"
#include "ui/ui_system.h"

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct App {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Engine> engine;
  std::filesystem::path data;
  std::string error;

  App() {
    eng::WindowOptions o;
    o.title = "flight scene bench";
    o.width = std::getenv("BENCH_W") ? std::atoi(std::getenv("BENCH_W")) : 1280;
    o.height = std::getenv("BENCH_H") ? std::atoi(std::getenv("BENCH_H")) : 720;
    o.vsync = false;
    o.highDpi = false;
    window = eng::Window::create(o, &error);
    if (!window) return;
    data = std::filesystem::temp_directory_path() / "lumira-flight-bench";
    std::filesystem::create_directories(data);
    const std::filesystem::path assets = std::filesystem::path(LUMIRA_SOURCE_DIR) / "assets";
    engine = std::make_unique<eng::Engine>(eng::EngineOptions{assets, data, 7});
    std::shared_ptr<eng::render::Renderer> gl =
        eng::render::GlRenderer::create(window->sdlWindow(), engine.get(), &error);
    if (!gl) {
      engine.reset();
      return;
    }
    engine->provide<eng::render::Renderer>(gl);
    lumira::AppOptions a;
    a.assetsDir = assets;
    a.builtAssetsDir = std::filesystem::path(LUMIRA_BINARY_DIR) / "assets-built";
    a.dataDir = data;
    a.configFile = data / "settings.json";
    a.headless = false;
    a.loadFirstScene = false;
    lumira::boot(*engine, a);
    // As the app's main loop does: the interface is laid out for the window's size.
    if (auto* ui = engine->system<eng::ui::UiSystem>()) ui->setWindowSize(window->drawableSize());
  }
};

// Made on first use and never destroyed: the engine's own function-local statics (made
// while the first scene loads, after this) are gone by the time a static App would be
// destroyed, and tearing a scene down after them reads freed memory. Only the data
// folder is removed at exit.
App& app() {
  static App* a = [] {
    auto* made = new App;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / "lumira-flight-bench",
                                  ec);
    });
    return made;
  }();
  return *a;
}

// The tutorial's pages put by, as a student who has read them sees it taxiing (step 4,
// the hint strip over the flight); the marked area left off so no panel comes back.
void pastThePages(eng::Engine& e) {
  auto* tuto = e.scene().findFirst<lumira::Tuto>();
  if (!tuto) return;
  for (int k = 0; k < 4; ++k) tuto->Avanca(true);
  if (eng::GameObject* area = e.scene().find("Seta1"))
    if (auto* marca = area->get<lumira::TutoSeta1>()) marca->setEnabled(false);
}

// Opens `scene` (lesson `lesson`'s flight) and times its frames; see the file's head.
void flyScene(benchmark::State& state, const std::string& scene, int lesson) {
  App& a = app();
  if (!a.engine) {
    state.SkipWithError(("no GL: " + a.error).c_str());
    return;
  }
  lumira::Estaticos::LESSON_ESCOLHIDA = lesson;
  lumira::Estaticos::Aviao_Escolido = std::max(0, lesson - 1);
  const auto t0 = std::chrono::steady_clock::now();
  if (!a.engine->scenes().loadNow(scene)) {
    state.SkipWithError("the scene does not open");
    return;
  }
  a.engine->frame(1.f / 60);
  glFinish();
  const double openMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  pastThePages(*a.engine);
  eng::GameObject* plane = a.engine->scene().find("Voo/airplane");
  if (eng::GameObject* t = a.engine->scene().find("Voo/Terreno"); t && std::getenv("SKIP_TERRAIN"))
    t->setActive(false);
  if (eng::GameObject* t = a.engine->scene().find("Voo/Terreno");
      t && std::getenv("WHOLE_TERRAIN")) {
    for (auto& c : t->children()) c->setActive(false);  // one mesh instead of the chunks
    auto* mr = t->add<eng::render::MeshRenderer>();
    mr->setMesh(eng::render::MeshLibrary::of(*a.engine).get("Terreno" + std::to_string(lesson)));
    t->get<lumira::Terreno>()->setEnabled(false);
  }
  if (eng::GameObject* t = a.engine->scene().find("Voo/Painel"); t && std::getenv("SKIP_PANEL"))
    t->setActive(false);
  std::vector<double> cpu;
  const char* start = std::getenv("BENCH_START");
  int n = start ? static_cast<int>(std::atof(start) * 60) : 0;
  std::optional<eng::Vec3> at;
  if (const char* p = std::getenv("BENCH_AT")) {
    eng::Vec3 v{};
    if (std::sscanf(p, "%f,%f,%f", &v.x, &v.y, &v.z) == 3) at = v;
    // Without the mission: held in the air before any clearance, the flight would fail.
    if (eng::GameObject* m = a.engine->scene().find("Voo/Missao"); m && at) m->setActive(false);
    if (auto* voo = plane ? plane->get<lumira::MoveAviao>() : nullptr; voo && at)
      voo->setEnabled(false);
  }
  for (auto _ : state) {
    // Along the runway, lifting off after 4 s, then climbing to 400 m at 80 m/s.
    const float t = static_cast<float>(n++) / 60;
    if (plane && at)
      plane->localPosition = *at;
    else if (plane)
      plane->localPosition = {0, std::clamp((t - 4) * 12, 0.f, 400.f) + 0.1f, -720 + 80 * t};
    const double c0 = cpuSeconds();
    a.engine->frame(1.f / 60);
    glFinish();  // the rasteriser's work belongs to this frame
    cpu.push_back((cpuSeconds() - c0) * 1000);
  }
  auto* renderer = a.engine->service<eng::render::Renderer>();
  if (const char* shot = std::getenv("LUMIRA_BENCH_SHOT"); shot && *shot)
    renderer->capture(std::string(shot) + scene + ".png");
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms_median"] = cpu[cpu.size() / 2];
  state.counters["cpu_ms_p90"] = cpu[cpu.size() * 9 / 10];
  state.counters["open_ms"] = openMs;
  if (auto* gl = dynamic_cast<eng::render::GlRenderer*>(renderer)) {
    state.counters["draw_calls"] = gl->worldStats().drawCalls;
    state.counters["triangles"] = gl->worldStats().triangles;
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_rss_mib"] = static_cast<double>(u.ru_maxrss) / 1024;
}
void BM_FlightScene(benchmark::State& state) {
  const int lesson = static_cast<int>(state.range(0));
  flyScene(state, "Game_" + std::to_string(lesson), lesson);
}
BENCHMARK(BM_FlightScene)
    ->DenseRange(0, 10)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The tutorial (lesson 0's airplane on the same runway).
void BM_FlightTutorial(benchmark::State& state) { flyScene(state, "Tutorial", 0); }
BENCHMARK(BM_FlightTutorial)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
