#include "core/engine.h"

#include <chrono>
#include <functional>

#include "core/component.h"
#include "core/log.h"
#include "core/memory.h"

namespace eng {

namespace {
Engine* g_current = nullptr;

uint64_t clockSeed() {
  return uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
}  // namespace

// ---- SceneManager ----

SceneManager::SceneManager(Engine& e) : engine_(e), current_(std::make_unique<Scene>("", -1)) {
  current_->goLive();
}

int SceneManager::buildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return int(i);
  return -1;
}

std::string SceneManager::nameFor(int index) const {
  if (index < 0 || index >= int(buildList_.size())) return {};
  return buildList_[size_t(index)];
}

void SceneManager::load(const std::string& name) {
  pendingDirect_ = name;
  hasPendingDirect_ = true;
}

void SceneManager::load(int buildIndex) {
  const std::string name = nameFor(buildIndex);
  if (name.empty()) {
    log::error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  load(name);
}

bool SceneManager::loadNow(const std::string& name) {
  auto* f = engine_.factory();
  if (!f || !f->hasScene(name)) {
    log::error("scene not found: " + name);
    return false;
  }
  auto build = f->beginScene(name);
  while (!build->done() && !build->failed()) build->step(1 << 30);
  if (build->failed()) return false;
  replace(name, buildIndexOf(name), build->takeRoots());
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoad>();
  op->name_ = name;
  op->buildIndex_ = buildIndexOf(name);
  auto* f = engine_.factory();
  if (!f || !f->hasScene(name)) {
    log::error("scene not found: " + name);
    op->failed_ = op->done_ = true;
    return op;
  }
  op->build_ = f->beginScene(name);
  loads_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(int buildIndex) {
  const std::string name = nameFor(buildIndex);
  if (name.empty()) {
    auto op = std::make_shared<SceneLoad>();
    log::error("no scene at build index " + std::to_string(buildIndex));
    op->failed_ = op->done_ = true;
    return op;
  }
  return loadAsync(name);
}

void SceneManager::stepLoads() {
  for (auto& op : loads_) {
    if (op->done_ || op->build_->done()) continue;
    float p = op->build_->step(perFrame_);
    if (op->build_->failed()) {
      op->failed_ = op->done_ = true;
      continue;
    }
    // The last part of a load is the switch itself, so progress stays below 1 until then.
    op->progress_ = op->build_->done() ? 0.9f + 0.1f * p : 0.9f * p;
  }
  std::erase_if(loads_, [](auto& op) { return op->failed_; });
}

void SceneManager::applyPending() {
  // A completed asynchronous load wins over nothing; a direct load asked for in the
  // same frame wins over both (it was the later wish).
  std::shared_ptr<SceneLoad> finished;
  for (auto& op : loads_)
    if (!op->done_ && !op->held_ && op->build_->done()) {
      finished = op;
      break;
    }
  if (hasPendingDirect_) {
    hasPendingDirect_ = false;
    const std::string name = pendingDirect_;
    loadNow(name);
    return;
  }
  if (finished) {
    finished->progress_ = 1;
    auto roots = finished->build_->takeRoots();
    finished->done_ = true;
    std::erase(loads_, finished);
    replace(finished->name_, finished->buildIndex_, std::move(roots));
  }
}

void SceneManager::replace(const std::string& name, int index,
                           std::vector<std::shared_ptr<GameObject>> roots) {
  auto next = std::make_unique<Scene>(name, index);
  for (auto& r : roots) next->adopt(std::move(r));
  // The old scene goes first: its routines stop and its destroy hooks run.
  auto old = std::move(current_);
  old->teardown();
  current_ = std::move(next);
  // Loads started by the old scene keep going (their scene may still come).
  engine_.notifySceneReplaced();
  current_->goLive();
  // The old scene's objects go now, before the new scene's first frame makes its pictures
  // (from memory of their own, not from the holes the old scene leaves).
  old.reset();
  returnFreeMemory();
}

void SceneManager::teardown() {
  loads_.clear();
  current_->teardown();
}

// ---- Engine ----

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed ? options_.seed : clockSeed()),
      seedSource_((options_.seed ? options_.seed : clockSeed()) ^ 0xA5A5A5A5DEADBEEFull),
      scenes_(*this) {
  previous_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  scenes_.teardown();
  scheduler_.stopAll();
  systems_.clear();
  services_.clear();
  g_current = previous_;
}

Engine& Engine::current() { return *g_current; }
Engine* Engine::currentPtr() { return g_current; }

uint64_t Engine::freshSeed() { return seedSource_.next(); }
Random Engine::freshRandom() { return Random(freshSeed()); }

GameObject* Engine::createObject(std::string name, GameObject* parent) {
  return scene().create(std::move(name), parent);
}

GameObject* Engine::instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                                GameObject* parent) {
  if (!factory_) {
    log::error("no object factory: cannot create " + templateName);
    return nullptr;
  }
  auto obj = factory_->buildTemplate(templateName);
  if (!obj) return nullptr;
  obj->localPosition = position;
  obj->localRotation = rotation;
  return scene().adopt(std::move(obj), parent);
}

void Engine::destroy(GameObject* obj) {
  if (!obj || obj->destroyed_) return;
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->markDestroyed();
    for (auto& ch : o->children()) mark(ch.get());
  };
  // Destroy hooks run at the end of the frame, but the object stops counting at once.
  pendingDestroy_.push_back(obj->weak());
  mark(obj);
}

void Engine::destroy(Component* c) {
  if (c) pendingComponentDestroy_.push_back(c->weak_from_this());
}

void Engine::destroyNow(GameObject* obj) {
  std::vector<Component*> list;
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (auto& c : o->components()) list.push_back(c.get());
    for (auto& ch : o->children()) collect(ch.get());
  };
  collect(obj);
  for (Component* c : list) c->runDisable();
  for (Component* c : list) c->runDestroy();
  auto keep = obj->shared_from_this();
  detail::touchHierarchy();
  if (obj->parent_) {
    auto& sib = obj->parent_->children_;
    std::erase(sib, keep);
  } else if (obj->scene_) {
    obj->scene_->detachRoot(obj);
  }
  obj->setSceneRecursive(nullptr);
  obj->parent_ = nullptr;
}

void Engine::flushDestroys() {
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& w : objs)
      if (auto o = w.lock()) {
        // A child whose parent also goes is handled with the parent.
        bool parentGoing = false;
        for (GameObject* p = o->parent(); p; p = p->parent())
          if (p->destroyed_) parentGoing = true;
        if (!parentGoing || !o->parent()) destroyNow(o.get());
      }
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& w : comps)
      if (auto c = w.lock()) {
        c->runDestroy();
        if (GameObject* o = c->objectPtr()) {
          if (o->scene_) o->scene_->unregisterComponent(c.get());
          detail::touchHierarchy();
          std::erase(o->components_, c);
        }
      }
  }
  scene().compact();
}

void Engine::notifySceneReplaced() {
  for (auto& s : systems_) s->sceneReplaced(*this);
}

// Start before the first update; components added during this pass start next frame.
void Engine::startComponents() {
  Scene& sc = scene();
  // A component becomes startable only by a change the hierarchy's stamp counts (made,
  // switched on, enabled, moved into the scene): while there was none, the last pass
  // left nothing to start. Switched-off objects' components climbed their parents
  // every frame before.
  const uint64_t stamp = hierarchyStamp();
  if (stamp == startedStamp_ && &sc == startedScene_) return;
  const size_t n = sc.components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = sc.components_[i];
    if (c && !c->started_ && c->activeAndEnabled() && !c->object().destroyed()) c->runStart();
  }
  // A start that changed the hierarchy (made an object, switched one on) asks again.
  startedStamp_ = hierarchyStamp() == stamp ? stamp : 0;
  startedScene_ = &sc;
}

void Engine::runFixedSteps() {
  // A step counts as due a hair early, so a clock stepped by exactly fixedDt in float
  // never drifts into skipping or doubling a step.
  constexpr double kEarly = 1e-6;
  fixedBacklog_ += clock_.dt;
  int steps = 0;
  while (fixedBacklog_ + kEarly >= Clock::fixedDt && steps < Clock::maxFixedSteps) {
    fixedBacklog_ -= Clock::fixedDt;
    ++steps;
    ++clock_.fixedStep;
    clock_.fixedTime += Clock::fixedDt;
    Scene& sc = scene();
    const size_t n = sc.fixedSteppers_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = sc.fixedSteppers_[i];
      if (c && c->started_ && c->activeAndEnabled() && !c->object().destroyed())
        c->fixedUpdate(Clock::fixedDt);
    }
    std::erase_if(sc.fixedSteppers_, [](Component* c) { return !c || c->noFixedUpdate_; });
    for (auto& s : systems_) s->fixedUpdate(*this);
  }
  // After a long frame (a load, a stall) physics falls behind rather than catching up.
  if (steps == Clock::maxFixedSteps && fixedBacklog_ > 0) fixedBacklog_ = 0;
}

std::optional<double> Engine::nextWakeUp() const {
  if (scenes_.busy() || !pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) return 0.0;
  // The flags first: most components have no frame hooks, and activeAndEnabled climbs
  // the whole hierarchy.
  for (const Component* c : scenes_.current().components_)
    if (c &&
        (!c->started_ ||
         ((!c->noFixedUpdate_ || c->updates_ || c->lateUpdates_) && !c->updatesOnlyOnInput())) &&
        c->activeAndEnabled() && !c->object().destroyed())
      return 0.0;
  std::optional<double> soon = scheduler_.nextWakeUp(clock_);
  for (const auto& s : systems_) soon = earliest(soon, s->nextWakeUp(*this));
  return soon;
}

void Engine::frame(float realDt) {
  Engine* saved = g_current;
  g_current = this;
  clock_.advance(realDt);
  for (auto& s : systems_) s->beginFrame(*this);
  scenes_.stepLoads();

  Scene& sc = scene();
  startComponents();
  runFixedSteps();
  {
    const size_t n = sc.components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = sc.components_[i];
      // A component without its own update said so at its first call (updates_).
      if (c && c->started_ && c->updates_ && c->activeAndEnabled() && !c->object().destroyed())
        c->update(clock_.dt);
    }
  }
  scheduler_.resume(clock_, false);
  for (auto& s : systems_) s->update(*this);
  {
    const size_t n = sc.components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = sc.components_[i];
      if (c && c->started_ && c->lateUpdates_ && c->activeAndEnabled() && !c->object().destroyed())
        c->lateUpdate(clock_.dt);
    }
  }
  for (auto& s : systems_) s->render(*this);
  scheduler_.resume(clock_, true);
  for (auto& s : systems_) s->endFrame(*this);
  flushDestroys();
  scenes_.applyPending();
  scheduler_.cleanup();
  g_current = saved;
}

}  // namespace eng
