// lumira2: the app's entry point.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app.h"
#include "core/log.h"
#include "script_runner.h"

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
    "  --headless           no window and no audio device; game time runs as fast as it can\n"
    "  --script FILE        run the commands in FILE, exit 0 when all hold\n"
    "  --assets DIR         scene and template folder (default: the built-in one)\n"
    "  --seed N             seed every random generator (repeatable runs)\n";

struct Args {
  lumira::AppOptions app;
  std::string script;
  uint64_t seed = 0;
  bool help = false, version = false;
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
    } else {
      error = "unknown option " + opt;
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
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
  if (args.app.assetsDir.empty()) {
    const char* env = std::getenv("LUMIRA_ASSETS");
    args.app.assetsDir = env && *env ? env : LUMIRA_ASSETS_DIR;
  }
  args.app.builtAssetsDir = LUMIRA_BUILT_ASSETS_DIR;

  lumira::ScriptRunner script;
  if (!args.script.empty() && !script.loadFile(args.script)) {
    std::fprintf(stderr, "lumira2: %s\n", script.error().c_str());
    return 2;
  }

  eng::Engine engine({args.app.assetsDir, args.app.dataDir, args.seed});
  lumira::boot(engine, args.app);

  // Headless: fixed steps as fast as the CPU allows. Otherwise real time at 60 Hz.
  constexpr float kStep = 1.f / 60.f;
  auto last = std::chrono::steady_clock::now();
  while (!engine.quitRequested()) {
    if (!args.script.empty()) {
      script.tick(engine);
      if (script.finished()) break;
    }
    if (args.app.headless) {
      engine.frame(kStep);
    } else {
      std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
      const auto now = std::chrono::steady_clock::now();
      engine.frame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
  }
  if (script.failed()) {
    std::fprintf(stderr, "lumira2: script failed: %s\n", script.error().c_str());
    return 1;
  }
  return 0;
}
