// Renderer costs. The GL benchmarks need a display: run under `xvfb-run -a`.
// Startup to the first presented frame is measured by the app itself
// (RenderSystem::firstPresentSeconds); BM_WindowToFirstFrame covers the part the
// renderer owns.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/window.h"
#include "render/draw_list_hash.h"
#include "render/gl_renderer.h"

namespace {

using namespace eng;
using namespace eng::render;

DrawCmd quad(DrawCmd::Kind kind, float x, float y, float w, float h, Color tint) {
  DrawCmd c;
  c.kind = kind;
  c.corners[0] = {x, y}, c.corners[1] = {x + w, y};
  c.corners[2] = {x + w, y + h}, c.corners[3] = {x, y + h};
  c.tint = tint;
  return c;
}

// A busy screen: 200 quads (plain, filled, panels) and 50 labels.
DrawList busyScreen() {
  DrawList list;
  list.windowSize = {1280, 720};
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>(i % 20) * 64, y = static_cast<float>(i / 20) * 40;
    const Color tint{0.2f + 0.003f * i, 0.5f, 0.8f, 0.9f};
    DrawCmd c = quad(i % 3 == 2 ? DrawCmd::Kind::Panel : DrawCmd::Kind::Sprite, x, y, 60, 36, tint);
    if (i % 3 == 1) {
      c.fill = FillMethod::Radial360;
      c.fillAmount = 0.6f;
    }
    if (c.kind == DrawCmd::Kind::Panel) {
      c.radius = 10;
      c.borderWidth = 2;
      c.shadow = 4;
    }
    list.cmds.push_back(c);
  }
  for (int i = 0; i < 50; ++i) {
    DrawCmd t = quad(DrawCmd::Kind::Text, static_cast<float>(i % 5) * 256,
                     400 + static_cast<float>(i / 5) * 32, 250, 30, Color{0, 0, 0, 1});
    t.text = "Label número " + std::to_string(i) + " ✓";
    t.fontSize = 22;
    list.cmds.push_back(t);
  }
  return list;
}

struct Screen {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

Screen& screen() {
  static Screen s = [] {
    Screen out;
    WindowOptions o;
    o.title = "render bench";
    o.vsync = false;
    out.window = Window::create(o, &out.error);
    if (out.window) out.renderer = GlRenderer::create(out.window->sdlWindow(), nullptr, &out.error);
    return out;
  }();
  return s;
}

// CPU of every thread of the process: llvmpipe draws on threads of its own.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Whole frames: the list changed as change says, drawn, shown and finished. The time
// is the wall time of all of it; cpu_ms counts every thread.
void drawFrames(benchmark::State& state, const std::function<void(DrawList&, int)>& change) {
  Screen& s = screen();
  if (!s.renderer) {
    state.SkipWithError(("no GL window (run under xvfb-run -a): " + s.error).c_str());
    return;
  }
  DrawList list = busyScreen();
  s.renderer->draw(list);  // fills the text cache
  s.renderer->present();
  glFinish();
  int frame = 0;
  const double cpu = processCpuSeconds();
  for (auto _ : state) {
    change(list, ++frame);
    s.renderer->draw(list);
    s.renderer->present();
    glFinish();
  }
  state.counters["cpu_ms"] = benchmark::Counter(1000 * (processCpuSeconds() - cpu) / frame);
  state.counters["drawCalls"] = s.renderer->stats().drawCalls;
  state.counters["pixelsRedrawn"] = double(s.renderer->stats().pixelsRedrawn);
}

// The whole screen every frame (its clear colour changes).
void BM_DrawList200Quads50Text(benchmark::State& state) {
  drawFrames(state, [](DrawList& l, int f) { l.clearColor.b = (f % 2) ? 0.5f : 0.6f; });
}
BENCHMARK(BM_DrawList200Quads50Text)->Unit(benchmark::kMicrosecond);

// One button's colour every frame, as a hover fade: only its rectangle is redrawn.
void BM_DrawList200Quads50TextOneFading(benchmark::State& state) {
  drawFrames(state, [](DrawList& l, int f) { l.cmds[10].tint.a = (f % 2) ? 0.8f : 0.9f; });
}
BENCHMARK(BM_DrawList200Quads50TextOneFading)->Unit(benchmark::kMicrosecond);

// Confetti over the busy screen: 80 small turned pieces, every one moving every frame,
// so each is redrawn where it was and where it is.
void BM_DrawList200Quads50TextConfetti(benchmark::State& state) {
  constexpr int kPieces = 80;
  drawFrames(state, [](DrawList& l, int f) {
    if (f == 1)
      for (int i = 0; i < kPieces; ++i)
        l.cmds.push_back(quad(DrawCmd::Kind::Sprite, 0, 0, 10, 6, {1, 0.3f, 0.2f, 1}));
    const size_t first = l.cmds.size() - kPieces;
    for (int i = 0; i < kPieces; ++i) {
      const float a = 0.1f * static_cast<float>(f + i);
      const Vec2 c{40 + static_cast<float>(i * 97 % 1200),
                   static_cast<float>((i * 53 + f * 3) % 700)};
      const Vec2 ux{std::cos(a) * 5, std::sin(a) * 5}, uy{-std::sin(a) * 3, std::cos(a) * 3};
      DrawCmd& p = l.cmds[first + static_cast<size_t>(i)];
      p.corners[0] = c - ux - uy, p.corners[1] = c + ux - uy;
      p.corners[2] = c + ux + uy, p.corners[3] = c - ux + uy;
    }
  });
}
BENCHMARK(BM_DrawList200Quads50TextConfetti)->Unit(benchmark::kMicrosecond);

void BM_Draw50NewLabels(benchmark::State& state) {
  Screen& s = screen();
  if (!s.renderer) {
    state.SkipWithError(("no GL window (run under xvfb-run -a): " + s.error).c_str());
    return;
  }
  DrawList list = busyScreen();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (auto& c : list.cmds)
      if (c.kind == DrawCmd::Kind::Text) c.text = "Round " + std::to_string(round) + c.text;
    state.ResumeTiming();
    s.renderer->draw(list);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Draw50NewLabels)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HashDrawList(benchmark::State& state) {
  const DrawList list = busyScreen();
  for (auto _ : state) benchmark::DoNotOptimize(hashDrawList(list));
}
BENCHMARK(BM_HashDrawList)->Unit(benchmark::kMicrosecond);

void BM_MeasureTextCached(benchmark::State& state) {
  Screen& s = screen();
  if (!s.renderer) {
    state.SkipWithError(("no GL window (run under xvfb-run -a): " + s.error).c_str());
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(s.renderer->measureText("", 24, "Type your name here", 0));
}
BENCHMARK(BM_MeasureTextCached);

// Window, context, renderer and one presented frame, from nothing.
void BM_WindowToFirstFrame(benchmark::State& state) {
  const DrawList list = busyScreen();
  for (auto _ : state) {
    WindowOptions o;
    o.title = "first frame";
    std::string error;
    auto window = Window::create(o, &error);
    auto renderer = window ? GlRenderer::create(window->sdlWindow(), nullptr, &error) : nullptr;
    if (!renderer) {
      state.SkipWithError(("no GL window (run under xvfb-run -a): " + error).c_str());
      return;
    }
    renderer->draw(list);
    renderer->present();
    glFinish();
    state.PauseTiming();
    renderer.reset();
    window.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
