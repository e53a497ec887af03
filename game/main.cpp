// lumira2: the app's entry point.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app.h"
#include "frame_timeline.h"
#include "core/log.h"
#include "platform/app_services.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/gl_renderer.h"
#include "render/render_system.h"
#include "script_runner.h"
#include "ui/ui_system.h"

namespace {

const char* kUsage =
    "usage: lumira2 [options]\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "  --data-dir DIR       where the settings store and saved files live\n"
    "                       (default: $XDG_DATA_HOME/lumira2 or ~/.local/share/lumira2)\n"
    "  --config FILE        deployment settings file\n"
    "                       (default: $XDG_CONFIG_HOME/lumira2/settings.json)\n"
    "  --server URL         sign-in service address (overrides the settings file)\n"
    "  --ca-file FILE       certificate the sign-in service is trusted with\n"
    "  --certificates DIR   where the certificate screen saves its pictures\n"
    "                       (overrides the settings file; --data-dir does not move them)\n"
    "  --headless           no window and no audio device; game time runs as fast as it can\n"
    "  --windowed           open in a window (the default)\n"
    "  --fullscreen         open full screen (F11 switches)\n"
    "  --size WxH           window size (default 1280x720)\n"
    "  --script FILE        run the commands in FILE, exit 0 when all hold\n"
    "  --fast               with a window, step game time at full speed (scripts)\n"
    "  --assets DIR         scene and template folder (default: the built-in one)\n"
    "  --seed N             seed every random generator (repeatable runs)\n"
    "  --step SECONDS       with --headless or --fast, game time a frame (default 1/60; up to\n"
    "                       0.1 for long scripted runs)\n";

struct Args {
  lumira::AppOptions app;
  eng::WindowOptions window;
  std::string script;
  uint64_t seed = 0;
  bool help = false, version = false, fast = false;
  float step = 1.f / 60.f;     // game time a fixed frame, headless or --fast
  bool reportStartup = false;  // print the time to the first presented frame and exit
};

bool parse(int argc, char** argv, Args& a, std::string& error) {
  auto value = [&](int& i, const char* name) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  a.app.headless = false;
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    const char* v = nullptr;
    if (opt == "--help" || opt == "-h") {
      a.help = true;
    } else if (opt == "--version") {
      a.version = true;
    } else if (opt == "--headless") {
      a.app.headless = true;
    } else if (opt == "--report-startup") {
      a.reportStartup = true;
    } else if (opt == "--fast") {
      a.fast = true;
    } else if (opt == "--windowed") {
      a.window.fullscreen = false;
    } else if (opt == "--fullscreen") {
      a.window.fullscreen = true;
    } else if (opt == "--size") {
      if (!(v = value(i, "--size"))) return false;
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 16384 || h > 16384) {
        error = "--size needs WIDTHxHEIGHT, e.g. 1280x720";
        return false;
      }
      a.window.width = w;
      a.window.height = h;
    } else if (opt == "--data-dir") {
      if (!(v = value(i, "--data-dir"))) return false;
      a.app.dataDir = v;
    } else if (opt == "--config") {
      if (!(v = value(i, "--config"))) return false;
      a.app.configFile = v;
    } else if (opt == "--server") {
      if (!(v = value(i, "--server"))) return false;
      a.app.serverOverride = v;
    } else if (opt == "--ca-file") {
      if (!(v = value(i, "--ca-file"))) return false;
      a.app.caFileOverride = v;
    } else if (opt == "--certificates") {
      if (!(v = value(i, "--certificates"))) return false;
      a.app.certificatesOverride = v;
    } else if (opt == "--script") {
      if (!(v = value(i, "--script"))) return false;
      a.script = v;
    } else if (opt == "--assets") {
      if (!(v = value(i, "--assets"))) return false;
      a.app.assetsDir = v;
    } else if (opt == "--seed") {
      if (!(v = value(i, "--seed"))) return false;
      char* end = nullptr;
      a.seed = std::strtoull(v, &end, 10);
      if (!end || *end) {
        error = "--seed needs a number";
        return false;
      }
    } else if (opt == "--step") {
      if (!(v = value(i, "--step"))) return false;
      char* end = nullptr;
      a.step = std::strtof(v, &end);
      // Longer frames would let routines skip past the moments scripts look at.
      if (!end || *end || !(a.step >= 0.001f && a.step <= 0.1f)) {
        error = "--step needs seconds from 0.001 to 0.1";
        return false;
      }
    } else {
      error = "unknown option " + opt;
      return false;
    }
  }
  return true;
}

// An installed copy keeps its files in <prefix>/share/lumira2, beside <prefix>/bin where
// it runs from, so it works from any prefix (a package, a scratch root, ~/.local). The
// build-tree binary has no such folder and uses the ones it was built with.
std::filesystem::path installedShareDir() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path share = exe.parent_path().parent_path() / "share" / "lumira2";
  if (!fs::is_directory(share / "assets", ec) || !fs::is_directory(share / "assets-built", ec))
    return {};
  return share;
}

// CPU time of every thread of the process so far (the GL driver starts threads of its own).
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Headless and --fast: fixed steps. With a window: real time, at most 60 frames a second.
constexpr float kStep = 1.f / 60.f;
using Clock = std::chrono::steady_clock;

// Idle means idle (a phone's battery matters): blocks until the next frame is due, that
// is an input event or the next wake-up (nullopt: none), and never sooner than a 60 Hz
// frame after the last one began. Frames are not put on a fixed 60 Hz grid: a frame period
// equal to the 1/60 s steps of the frame clock makes every other frame find nothing changed
// (the map's hover fade drew at 36 frames a second). Returns how long the wait may have
// lasted.
double waitForNextFrame(eng::Window& window, Clock::time_point frameStart,
                        std::optional<double> wake) {
  const auto since = [&] {
    return std::chrono::duration<double>(Clock::now() - frameStart).count();
  };
  if (!wake)
    window.waitForEvent(-1);
  else if (const double left = std::max(*wake, double(kStep)) - since(); left > 0)
    window.waitForEvent(int(std::ceil(left * 1000)));
  if (const double early = kStep - since(); early > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(early));
  return wake ? std::max(*wake, double(kStep)) : std::numeric_limits<double>::infinity();
}

// glibc's allocator by default raises its mmap threshold to the size of the largest block
// given back (a picture's pixels, a shader compile's working memory), so later blocks of
// that size come from the heap, whose freed middle stays resident; and each thread that
// allocates gets an arena of its own. Fixed thresholds hand big blocks back to the system
// as soon as they are freed, and one arena serves the few helper threads (the driver's):
// a peak a few MiB lower on the exercise screens, at a few system calls per picture
// uploaded. The thresholds sit above what an animated frame takes and gives back: llvmpipe
// bins a frame's triangles in blocks of a little over 64 KiB, and at a 64 KiB threshold
// each block was mapped, faulted in a page at a time and unmapped again every frame (about
// a fifth of the main thread's share of the map's hover frame); the trim threshold keeps
// the top of the heap those blocks return to from going back to the system between frames.
// Measured on the map: the same peak as at 64 KiB, where a 1 MiB trim threshold held 0.5 MiB
// more.
constexpr int kMmapThreshold = 128 * 1024;
constexpr int kTrimThreshold = 256 * 1024;

void leanHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  leanHeap();
  Args args;
  std::string error;
  if (!parse(argc, argv, args, error)) {
    std::fprintf(stderr, "lumira2: %s\n\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (args.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.version) {
    std::printf("lumira2 %s\n", LUMIRA_VERSION);
    return 0;
  }
  if (args.app.dataDir.empty()) args.app.dataDir = lumira::defaultDataDir();
  if (args.app.configFile.empty()) args.app.configFile = lumira::defaultConfigFile();
  const std::filesystem::path installed = installedShareDir();
  if (args.app.assetsDir.empty()) {
    const char* env = std::getenv("LUMIRA_ASSETS");
    if (env && *env)
      args.app.assetsDir = env;
    else
      args.app.assetsDir = installed.empty() ? LUMIRA_ASSETS_DIR : installed / "assets";
  }
  args.app.builtAssetsDir =
      installed.empty() ? LUMIRA_BUILT_ASSETS_DIR : installed / "assets-built";

  lumira::ScriptRunner script;
  if (!args.script.empty() && !script.loadFile(args.script)) {
    std::fprintf(stderr, "lumira2: %s\n", script.error().c_str());
    return 2;
  }

  // The window outlives the engine: the renderer (an engine service) goes first.
  std::unique_ptr<eng::Window> window;
  if (!args.app.headless) {
    std::string why;
    window = eng::Window::create(args.window, &why);
    if (!window) {
      std::fprintf(stderr, "lumira2: no window (%s); use --headless to run without one\n",
                   why.c_str());
      return 1;
    }
  }
  if (window) {
    // The splash's sky colour, so the screen is never black while the first frame is made.
    window->presentClear(eng::Color::rgba8(0xEA, 0xF5, 0xFC));
    if (args.reportStartup)
      std::printf("first frame after %.1f ms, %.1f ms of CPU (every thread)\n",
                  eng::render::secondsSinceProcessStart() * 1000.0, processCpuSeconds() * 1000.0);
  }
  eng::Engine engine({args.app.assetsDir, args.app.dataDir, args.seed});
  const eng::render::GlRenderer* glRenderer = nullptr;
  if (window) {
    std::string why;
    std::shared_ptr<eng::render::GlRenderer> gl =
        eng::render::GlRenderer::create(window->sdlWindow(), &engine, &why);
    if (!gl) {
      std::fprintf(stderr, "lumira2: the renderer could not start: %s\n", why.c_str());
      return 1;
    }
    glRenderer = gl.get();
    engine.provide<eng::render::Renderer>(gl);
  }
  lumira::boot(engine, args.app);
  auto* ui = engine.system<eng::ui::UiSystem>();
  auto* draw = engine.system<eng::render::RenderSystem>();
  auto* input = engine.service<eng::Input>();

  // Headless: fixed steps as fast as the CPU allows. Otherwise real time at 60 Hz.
  auto last = Clock::now();
  double slept = 0;  // seconds the last wait asked for
  auto* services = engine.service<eng::AppServices>();
  const std::unique_ptr<lumira::FrameTimeline> timeline =
      window ? lumira::FrameTimeline::fromEnvironment() : nullptr;
  if (timeline) timeline->watch(glRenderer);
  while (!engine.quitRequested() && !(services && services->quitRequested())) {
    const auto frameStart = Clock::now();
    if (timeline) timeline->frameBegins();
    // The device's events first, so what a script feeds for this frame stays in it.
    if (window && !window->pumpEvents(*input)) break;
    if (!args.script.empty()) {
      script.tick(engine);
      if (script.finished()) break;
    }
    if (!window) {
      engine.frame(args.step);
      continue;
    }
    window->followKeys(*input);
    if (ui) ui->setWindowSize(window->drawableSize());
    if (draw && window->takeRedrawRequest()) draw->requestRedraw();
    // A long stall (a dragged window, a debugger) must not become one huge step; a wait
    // the loop chose is time that passed.
    const float dt = args.fast
                         ? args.step
                         : float(std::min(std::chrono::duration<double>(frameStart - last).count(),
                                          0.1 + slept));
    last = frameStart;
    engine.frame(dt);
    if (timeline) timeline->frameWorked(draw);
    if (args.reportStartup && draw && draw->firstPresentSeconds()) {
      std::printf("first scene frame after %.1f ms\n", *draw->firstPresentSeconds() * 1000.0);
      break;
    }
    if (args.fast) continue;
    std::optional<double> wake = engine.nextWakeUp();
    if (!args.script.empty()) wake = eng::earliest(wake, script.nextWakeUp(engine));
    slept = waitForNextFrame(*window, frameStart, wake);
  }
  if (script.failed()) {
    std::fprintf(stderr, "lumira2: script failed: %s\n", script.error().c_str());
    return 1;
  }
  return 0;
}
