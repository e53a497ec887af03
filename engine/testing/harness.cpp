/*
 * Runs an engine frame by frame at a fixed dt, on a temporary data folder of its own or one given
 * in the options. The constructor settles the folder before it builds the engine, and only then
 * runs the boot callback with both. Waits by time or condition run Engine::frame in a loop and
 * read their limits from the engine's game clock, not from wall time.
 */
#include "testing/harness.h"

#include <cstdlib>
#include <string>

#include "core/component.h"
#include "core/log.h"
#include "core/registry.h"
#include "store/settings_store.h"

namespace eng::testing {

namespace fs = std::filesystem;

namespace {
fs::path makeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "lumira-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return fs::temp_directory_path() / "lumira-test";
  return tmpl;
}
}  // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    dataDir_ = makeTempDir();
    ownsDataDir_ = true;
  } else {
    dataDir_ = options_.dataDir;
  }
  engine_ = std::make_unique<Engine>(EngineOptions{options_.assetsDir, dataDir_, options_.seed});
  if (options_.boot) options_.boot(*engine_, dataDir_);
}

Harness::~Harness() {
  // The engine goes first, so that services it holds, such as the store opened in this folder, are
  // let go before the files are deleted.
  engine_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }
}

void Harness::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->frame(options_.dt);
}

void Harness::advance(double seconds) {
  const double until = engine_->clock().time + seconds - 1e-9;
  // A stopped clock still moves frames on (real-time waits), but never forever.
  int guard = int(seconds / options_.dt) + 2;
  // With a dt of 0.25 and a stopped clock, advance(1) starts with a guard of 6 and leaves after
  // six frames.
  while (engine_->clock().time < until) {
    engine_->frame(options_.dt);
    if (engine_->clock().timeScale <= 0 && --guard <= 0) break;
  }
}

bool Harness::runUntil(const std::function<bool()>& cond, double maxSeconds) {
  const double until = engine_->clock().time + maxSeconds;
  while (!cond()) {
    // The condition comes before the limit, so a maxSeconds of 0 tests it without running a frame.
    if (engine_->clock().time >= until) return cond();
    engine_->frame(options_.dt);
  }
  return true;
}

bool Harness::loadScene(const std::string& name) { return engine_->scenes().loadNow(name); }

bool Harness::call(std::string_view path, const std::string& component, const std::string& method,
                   const EventArg& arg) {
  GameObject* o = findAny(path);
  if (!o) return false;
  Component* c = o->get(component);
  const ComponentType* t = ComponentRegistry::instance().find(component);
  const MethodInfo* m = t ? t->method(method) : nullptr;
  if (!c || !m) return false;
  m->call(*c, arg);
  return true;
}

SettingsStore& Harness::store() {
  if (auto* s = engine_->service<SettingsStore>()) return *s;
  return engine_->provide(
      std::shared_ptr<SettingsStore>(SettingsStore::open(dataDir_ / "prefs.sqlite")));
}

}  // namespace eng::testing
