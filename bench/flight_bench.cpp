// A flight frame: the 3D pass, Bullet and the components of a flight scene at 1280×720,
// as the app runs them (engine.frame: fixed steps, updates, gathering, drawing, swap).
// The world: a 256×256 height field (drawn and collided), a runway, forty buildings and
// towers, an airplane with an aircraft controller, three sensors and an exhaust, rain,
// a HUD. Needs a display: run under `xvfb-run -a -s "-screen 0 1280x720x24"`.
//
// Counters: cpu_ms_median / cpu_ms_p90 are whole-process CPU per frame (the software
// rasteriser's threads included), the figure the frame budget is about. Switches to
// find where the time goes: SKIP_TERRAIN, SKIP_PARTICLES, SKIP_PLANE, SKIP_CAMERA=1;
// BENCH_W / BENCH_H for another window size; LUMIRA_BENCH_SHOT=file.png.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "core/engine.h"
#include "physics3d/physics3d.h"
#include "platform/window.h"
#include "render/atmosphere.h"
#include "render/camera3d.h"
#include "render/draw_list.h"
#include "render/gl_renderer.h"
#include "render/light3d.h"
#include "render/mesh_renderer.h"
#include "render/particles.h"
#include "render/render_system.h"
#include "render/world_system.h"

namespace {

using namespace eng;
using namespace eng::render;
using namespace eng::physics3d;

// The clock sums the CPU time of all the process's threads, so callers take the difference of two
// readings around a frame.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The first band whose limit lies above h wins, so a limit belongs to the next band: 2.9 is sand,
// 3 is grass.
Color terrainColour(float h) {
  if (h < 0.5f) return Color::rgba8(40, 110, 170);  // sea
  if (h < 3) return Color::rgba8(214, 200, 150);    // sand
  if (h < 40) return Color::rgba8(86, 140, 70);     // grass
  if (h < 70) return Color::rgba8(120, 110, 100);   // rock
  return Color::rgba8(240, 240, 245);               // snow
}

// Heights are stored row by row, r along z and c along x, both scaled to 0..1 (1 excluded) before
// the formulas.
std::vector<MeshPtr> terrain() {
  constexpr int n = 256;
  std::vector<float> h(n * n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const float x = static_cast<float>(c) / n, z = static_cast<float>(r) / n;
      const float hills = 25 * std::sin(x * 9) * std::cos(z * 7) + 12 * std::sin(x * 23 + z * 17);
      // Zero up to z = 0.6, then rising as a square to about 88 in the last row.
      const float mountains = 90 * std::pow(std::max(0.f, z - 0.6f) * 2.5f, 2.f);
      // The comparison counts as 0 or 1, so the strip with x below 0.2 drops by 10, and the floor
      // at 0 turns what falls under it into flat sea. At r = c = 0 the sum is 8 + 0 + 0 - 10 = -2,
      // stored as 0.
      h[static_cast<size_t>(r * n + c)] = std::max(0.f, 8 + hills + mountains - 10 * (x < 0.2f));
    }
  return MeshBuilder::heightFieldChunks(n, n, 12, h, terrainColour);
}

// Members are destroyed in reverse order, so the engine and the renderer go before the window they
// were set up on. A null renderer means setup failed, and error then holds the reason.
struct Flight {
  std::unique_ptr<Window> window;
  std::shared_ptr<GlRenderer> renderer;
  std::unique_ptr<Engine> engine;
  GameObject* plane = nullptr;
  GameObject* camera = nullptr;
  std::string error;
};

// Needs f.engine and f.renderer already set, as both are dereferenced here. The SKIP_ switches are
// applied at the end, once the objects they turn off exist.
void buildWorld(Flight& f) {
  Engine& e = *f.engine;
  Physics3D::install(e);
  WorldSystem::install(e);
  auto list = std::make_shared<DrawList>();
  list->windowSize = {1280, 720};
  for (int i = 0; i < 12; ++i) {  // a HUD: gauges and buttons
    DrawCmd c;
    c.kind = DrawCmd::Kind::Panel;
    // Twelve panels 80 wide at steps of 100: the last starts at 1120 and ends at 1200, inside the
    // 1280 of the list.
    const float x = 20 + 100.f * i;
    c.corners[0] = {x, 620}, c.corners[1] = {x + 80, 620};
    c.corners[2] = {x + 80, 700}, c.corners[3] = {x, 700};
    c.tint = {0.1f, 0.1f, 0.15f, 0.7f};
    c.radius = 12;
    list->cmds.push_back(c);
  }
  e.provide(list);
  e.addSystem(std::make_shared<RenderSystem>(*f.renderer));

  GameObject* sky = e.createObject("Weather");
  sky->add<Sky>()->look = "rain";
  Fog* fog = sky->add<Fog>();
  fog->start = 150, fog->end = 1400;
  GameObject* sun = e.createObject("Sun");
  sun->setLocalEuler({50, -30, 0});
  sun->add<DirectionalLight>();

  GameObject* ground = e.createObject("Terrain");
  for (const MeshPtr& chunk : terrain()) {
    GameObject* c = e.createObject("Chunk", ground);
    c->add<MeshRenderer>()->setMesh(chunk);
    c->add<MeshCollider>();
  }
  // Raised by half its height so that it stands on its origin: scaling y makes a building taller
  // without sinking it into the ground.
  const MeshPtr box = MeshBuilder().box({0, 0.5f, 0}, {1, 1, 1}).build();
  const MeshPtr tower = MeshBuilder()
                            .color(Color::rgba8(230, 230, 220))
                            .cylinder({0, 0, 0}, 2, 20)
                            .color(Color::rgba8(60, 140, 200))
                            .frustum({0, 20, 0}, 4, 5, 4)
                            .build();
  GameObject* runway = e.createObject("Runway");
  runway->localPosition = {0, 8.05f, 0};
  runway->localScale = {30, 0.1f, 600};
  runway->add<MeshRenderer>()->setMesh(box);
  runway->add<BoxCollider>();
  for (int i = 0; i < 40; ++i) {
    GameObject* b = e.createObject("Building" + std::to_string(i));
    // Integer division gives the row: eight columns from x = 60 to 235 and five rows from z = -200
    // to 40.
    b->localPosition = {60.f + 25.f * (i % 8), 8, -200.f + 60.f * (i / 8)};
    b->localScale = {12, 10.f + 7.f * (i % 5), 12};
    auto* mr = b->add<MeshRenderer>();
    mr->setMesh(i % 4 == 0 ? tower : box);
    // The tower mesh is modelled at full size, so the scale meant for the unit box is undone;
    // otherwise it would be stretched twelvefold in width.
    if (i % 4 == 0) b->localScale = {1, 1, 1};
    b->add<BoxCollider>();
  }

  f.plane = e.createObject("Plane");
  f.plane->localPosition = {0, 60, -250};
  f.plane->setTag("Player");
  const MeshPtr airplane = MeshBuilder()
                               .color(Color::rgba8(230, 60, 50))
                               .box({0, 0, 0}, {1.6f, 1.6f, 9})
                               .color(Color::rgba8(240, 240, 240))
                               .box({0, 0, 0.5f}, {11, 0.25f, 2})
                               .box({0, 0.8f, -4}, {0.2f, 2, 1.4f})
                               .build();
  f.plane->add<MeshRenderer>()->setMesh(airplane);
  auto* rb = f.plane->add<RigidBody>();
  rb->mass = 1200;
  rb->setVelocity({0, 0, 35});
  // One box as wide as the wing and as long as the fuselage; the tail fin sticks out above it.
  f.plane->add<BoxCollider>()->size = {11, 1.6f, 9};
  f.plane->add<AircraftController>()->setInput(0.2f, 0.05f, 0, 0.8f);
  for (int i = 0; i < 3; ++i) {
    GameObject* s = e.createObject("Sensor" + std::to_string(i), f.plane);
    s->localPosition = {0, i == 2 ? 1.f : -1.f, i == 1 ? -4.f : 4.f};
    auto* c = s->add<BoxCollider>();
    c->size = {1, 1, 1};
    c->trigger = true;
  }
  GameObject* exhaust = e.createObject("Exhaust", f.plane);
  exhaust->localPosition = {0, 0, -5};
  exhaust->add<ParticleEmitter>()->preset = "exhaust";

  f.camera = e.createObject("Camera");
  f.camera->add<Camera3D>()->farPlane = 3000;
  f.camera->add<ParticleEmitter>()->preset = "rain";
  // Only the presence of a variable counts, so SKIP_TERRAIN=0 leaves the terrain out as well.
  if (std::getenv("SKIP_TERRAIN")) ground->setActive(false);
  if (std::getenv("SKIP_CAMERA")) f.camera->setActive(false);
  if (std::getenv("SKIP_PLANE")) f.plane->setActive(false);
  if (std::getenv("SKIP_PARTICLES")) {
    exhaust->setActive(false);
    // Only the rain emitter is disabled: deactivating its object would take the Camera3D with it.
    f.camera->get<ParticleEmitter>()->setEnabled(false);
  }
}

// Built on first use and shared by the benchmarks here. A failed setup is kept too, so each of
// them checks the renderer and skips with the same error.
Flight& flight() {
  static Flight f = [] {
    Flight out;
    WindowOptions o;
    o.title = "flight bench";
    o.width = std::getenv("BENCH_W") ? std::atoi(std::getenv("BENCH_W")) : 1280;
    o.height = std::getenv("BENCH_H") ? std::atoi(std::getenv("BENCH_H")) : 720;
    // With vsync on, the swap would wait for the display and the wall time would show its refresh
    // rate.
    o.vsync = false;
    o.highDpi = false;
    out.window = Window::create(o, &out.error);
    if (!out.window) return out;
    out.engine = std::make_unique<Engine>(EngineOptions{{}, {}, 7});
    out.renderer = GlRenderer::create(out.window->sdlWindow(), out.engine.get(), &out.error);
    if (out.renderer) buildWorld(out);
    return out;
  }();
  return f;
}

// The chase camera the flight scenes use: behind and above, looking at the airplane.
void follow(GameObject& cam, const GameObject& plane) {
  // Only the horizontal part of the heading is used, so the camera does not swing up and down as
  // the nose pitches. The tiny z term keeps normalize from dividing by zero when the airplane
  // points straight up or down.
  const Vec3 fwd = plane.rotation() * Vec3(0, 0, 1);
  const Vec3 flat = glm::normalize(Vec3(fwd.x, 0, fwd.z) + Vec3(0, 0, 1e-4f));
  // For an airplane at (0, 60, -250) heading along +z, the eye is at (0, 67, -272).
  const Vec3 eye = plane.position() - flat * 22.f + Vec3(0, 7, 0);
  cam.setPosition(eye);
  const Vec3 d = glm::normalize(plane.position() - eye);
  cam.setRotation(glm::quatLookAtLH(d, Vec3(0, 1, 0)));
}

void BM_FlightFrame(benchmark::State& state) {
  Flight& f = flight();
  if (!f.renderer) {
    state.SkipWithError(("no GL: " + f.error).c_str());
    return;
  }
  std::vector<double> cpu;
  for (auto _ : state) {
    const double t0 = processCpuSeconds();
    follow(*f.camera, *f.plane);
    f.engine->frame(1.f / 60.f);
    glFinish();  // the rasteriser's work belongs to this frame
    cpu.push_back((processCpuSeconds() - t0) * 1000);
  }
  // LUMIRA_BENCH_SHOT=file.png keeps the last frame for a person to look at.
  if (const char* shot = std::getenv("LUMIRA_BENCH_SHOT"); shot && *shot) f.renderer->capture(shot);
  // The counters read by rank, so the samples must be in order: of 600 frames, the median is index
  // 300 and the p90 index 540.
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms_median"] = cpu[cpu.size() / 2];
  state.counters["cpu_ms_p90"] = cpu[cpu.size() * 9 / 10];
  const auto& w = f.engine->service<WorldFrame>();
  state.counters["meshes_drawn"] = static_cast<double>(w->meshes.size());
  state.counters["culled"] = w->culled;
}
// The fixed count makes each run cover the same stretch of flight, 600 frames of 1/60 s or ten
// simulated seconds.
BENCHMARK(BM_FlightFrame)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

namespace {

// The floor under a flight frame: only the sky (and the swap), or only an empty 2D
// frame and the swap.
void BM_SkyAndSwapOnly(benchmark::State& state) {
  // Borrows the flight's window and renderer but calls the renderer directly; the engine does not
  // step, so neither physics nor components are in this figure.
  Flight& f = flight();
  if (!f.renderer) {
    state.SkipWithError(("no GL: " + f.error).c_str());
    return;
  }
  WorldFrame w;
  w.active = true;
  // The world looks along +z while glm::perspective expects the view along -z, so z is mirrored.
  w.camera.view = glm::scale(Mat4(1), Vec3(1, 1, -1));
  w.camera.projection = glm::perspective(glm::radians(60.f), 16.f / 9, 0.3f, 1000.f);
  DrawList list;
  list.windowSize = {1280, 720};
  std::vector<double> cpu;
  // Argument 1 draws the sky before the empty list, argument 0 leaves it out; the difference
  // between the two is the sky's cost.
  const bool sky = state.range(0) == 1;
  for (auto _ : state) {
    const double t0 = processCpuSeconds();
    if (sky) f.renderer->drawWorld(w);
    f.renderer->draw(list);
    f.renderer->present();
    glFinish();
    cpu.push_back((processCpuSeconds() - t0) * 1000);
  }
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_ms_median"] = cpu[cpu.size() / 2];
}
// MeasureProcessCPUTime is not set here, so the library's CPU column covers the main thread alone,
// while cpu_ms_median includes the rasteriser's threads.
BENCHMARK(BM_SkyAndSwapOnly)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
