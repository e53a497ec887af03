#pragma once
// The headless harness: an engine with a temporary data folder, seeded random
// generators and a clock stepped by a fixed dt, so a 45-second timer runs in
// milliseconds and every run repeats.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/reflect.h"

namespace eng {
class SettingsStore;
}

namespace eng::testing {

struct HarnessOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;  // empty: a fresh temporary folder, removed afterwards
  uint64_t seed = 20261223;
  float dt = 1.f / 60.f;
  // Sets up services and loads the first scene (the app's boot).
  std::function<void(Engine&, const std::filesystem::path& dataDir)> boot;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  float dt() const { return options_.dt; }

  void step(int frames = 1);
  // Steps until game time has moved on by at least seconds.
  void advance(double seconds);
  // Steps until cond holds or maxSeconds of game time pass; returns cond().
  bool runUntil(const std::function<bool()>& cond, double maxSeconds);

  // Replaces the scene now (as at boot).
  bool loadScene(const std::string& name);
  const std::string& sceneName() { return engine_->scene().name(); }

  GameObject* find(std::string_view path) { return engine_->scene().find(path); }
  GameObject* findAny(std::string_view path) { return engine_->scene().findAny(path); }
  template <class T>
  T* get(std::string_view path) {
    GameObject* o = findAny(path);
    return o ? o->get<T>() : nullptr;
  }
  // Calls a registered handler on the component of type `component` of the object
  // at path, as a button binding would. False when any of them is missing.
  bool call(std::string_view path, const std::string& component, const std::string& method,
            const EventArg& arg = {});

  SettingsStore& store();

 private:
  HarnessOptions options_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<Engine> engine_;
};

}  // namespace eng::testing
