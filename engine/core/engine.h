#pragma once
// The engine: clock, random, scenes, templates, routines, services and the frame.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/clock.h"
#include "core/factory.h"
#include "core/random.h"
#include "core/scene.h"
#include "core/scheduler.h"

namespace eng {

class Engine;

// A module that takes part in the frame (input, network, tweens, audio, drawing).
class System {
 public:
  virtual ~System() = default;
  virtual void beginFrame(Engine&) {}   // before components update
  virtual void fixedUpdate(Engine&) {}  // each fixed step, after components' fixedUpdate
  virtual void update(Engine&) {}       // after updates and routines
  virtual void render(Engine&) {}       // after late updates
  virtual void endFrame(Engine&) {}     // after end-of-frame routines
  virtual void sceneReplaced(Engine&) {}
  // Seconds of real time until this system has something to do on its own: 0 while
  // something it runs moves, nullopt while it only waits for input (see nextWakeUp).
  virtual std::optional<double> nextWakeUp(const Engine&) const { return std::nullopt; }
};

// The earlier of two wake-ups (nullopt: never).
inline std::optional<double> earliest(std::optional<double> a, std::optional<double> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// An asynchronous scene load.
class SceneLoad {
 public:
  const std::string& sceneName() const { return name_; }
  float progress() const { return progress_; }
  // True once the new scene has replaced the old one (or the load failed).
  bool done() const { return done_; }
  bool failed() const { return failed_; }
  // A held load goes on building but does not replace the scene until released: a loading
  // screen can show for a set time while the work is done under it, not after it.
  void hold() { held_ = true; }
  void release() { held_ = false; }

 private:
  friend class SceneManager;
  std::string name_;
  int buildIndex_ = -1;
  std::unique_ptr<SceneBuild> build_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  bool held_ = false;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& e);
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(const std::string& name) const;
  Scene& current() { return *current_; }
  const Scene& current() const { return *current_; }

  // Replaces the scene at the end of this frame.
  void load(const std::string& name);
  void load(int buildIndex);
  // Replaces the scene now; not from inside a component of the current scene.
  bool loadNow(const std::string& name);
  // Builds the scene over the next frames; replaces the old one when complete.
  std::shared_ptr<SceneLoad> loadAsync(const std::string& name);
  std::shared_ptr<SceneLoad> loadAsync(int buildIndex);
  // Objects built per frame by asynchronous loads.
  void setObjectsPerFrame(int n) { perFrame_ = n; }

  // Called by the engine.
  void stepLoads();
  void applyPending();
  void teardown();
  // A load is under way or a replacement is due.
  bool busy() const { return hasPendingDirect_ || !loads_.empty(); }

 private:
  void replace(const std::string& name, int index, std::vector<std::shared_ptr<GameObject>> roots);
  std::string nameFor(int index) const;

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> current_;
  std::string pendingDirect_;
  bool hasPendingDirect_ = false;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  int perFrame_ = 250;
};

struct EngineOptions {
  std::filesystem::path assetsDir;
  std::filesystem::path dataDir;
  uint64_t seed = 0;  // 0: seeded from the clock
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine (one at a time).
  static Engine& current();
  static Engine* currentPtr();

  const EngineOptions& options() const { return options_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  // A generator seeded afresh (from the engine's seed source, so tests repeat).
  Random freshRandom();
  uint64_t freshSeed();

  SceneManager& scenes() { return scenes_; }
  Scene& scene() { return scenes_.current(); }
  Scheduler& routines() { return scheduler_; }

  void setFactory(std::shared_ptr<ObjectFactory> f) { factory_ = std::move(f); }
  ObjectFactory* factory() const { return factory_.get(); }

  // Objects in the current scene.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  // Stored template by name at a position, optionally under parent; nullptr on error.
  GameObject* instantiate(const std::string& templateName, Vec3 position = {},
                          Quat rotation = Quat(1, 0, 0, 0), GameObject* parent = nullptr);
  // Destroys at the end of the frame.
  void destroy(GameObject* obj);
  void destroy(Component* c);
  GameObject* find(std::string_view path) { return scene().find(path); }
  std::vector<GameObject*> findWithTag(std::string_view tag) { return scene().findWithTag(tag); }

  // One frame of realDt seconds.
  void frame(float realDt);

  // Seconds of real time from now until a frame has work to do without new input:
  // 0 while anything moves (a tween, a fade, a component updating every frame, a
  // routine waiting for a frame or a condition, a load), else the next timer or
  // routine wake-up; nullopt when nothing is scheduled at all. A window's main loop
  // blocks on input for that long instead of drawing frames that change nothing.
  std::optional<double> nextWakeUp() const;

  // Services: one shared instance per type.
  template <class T>
  T* service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& provide(std::shared_ptr<T> s) {
    T& ref = *s;
    services_[typeid(T)] = std::move(s);
    return ref;
  }
  void addSystem(std::shared_ptr<System> s) { systems_.push_back(std::move(s)); }
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Called when a scene is replaced (used by systems).
  void notifySceneReplaced();

 private:
  friend class SceneManager;
  void flushDestroys();
  void destroyNow(GameObject* obj);
  void startComponents();
  void runFixedSteps();

  EngineOptions options_;
  Clock clock_;
  Random random_;
  Random seedSource_;
  Scheduler scheduler_;
  SceneManager scenes_;
  std::shared_ptr<ObjectFactory> factory_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<System>> systems_;
  std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
  bool quit_ = false;
  double fixedBacklog_ = 0;  // game time not yet covered by fixed steps
  // The hierarchy's stamp and scene at the last pass that left nothing to start.
  uint64_t startedStamp_ = 0;
  const Scene* startedScene_ = nullptr;
  Engine* previous_ = nullptr;
};

}  // namespace eng
