/*
 * Makes tweens, keeps them in one list and steps them once per frame. The makers wrap a property
 * or callback in a getter and a setter and end up in add(), which stamps the entry with the
 * current frame. beginFrame passes over tweens made in that same frame, steps the others and then
 * drops the finished ones. Killing the tweens of one object only marks them done, so the queries
 * skip such entries until that sweep.
 */
#include "tween/tween_system.h"

#include <algorithm>

#include "core/object.h"

namespace eng::tween {

namespace {
std::vector<float> floats(Vec3 v) { return {v.x, v.y, v.z}; }
// Angles read back from a rotation come in 0..360; a start near zero must not turn the
// long way round (350 to 10 is 20 degrees, not 340).
std::vector<float> startAngles(Vec3 degrees) {
  // Only the start is folded. The end is used as given, so going from 0 to 360 makes a full turn.
  std::vector<float> a = floats(degrees);
  for (float& v : a)
    if (v > 180) v -= 360;
  return a;
}
Vec3 vec3(const float* v) { return {v[0], v[1], v[2]}; }
}  // namespace

TweenSystem& TweenSystem::install(Engine& engine) {
  if (auto* existing = engine.service<TweenSystem>()) return *existing;
  auto sys = std::make_shared<TweenSystem>(engine);
  engine.addSystem(sys);
  return engine.provide(sys);
}

TweenSystem* TweenSystem::of(Engine& engine) { return engine.service<TweenSystem>(); }

std::shared_ptr<Tween> TweenSystem::add(std::shared_ptr<Tween> t, GameObject* target) {
  tweens_.push_back({t, target, engine_.clock().frame});
  return t;
}

std::shared_ptr<Tween> TweenSystem::to(GameObject* target, float duration, std::vector<float> end,
                                       Tween::Getter get, Tween::Setter set) {
  return add(
      std::make_shared<Tween>(target, duration, std::move(end), std::move(get), std::move(set)),
      target);
}

std::shared_ptr<Tween> TweenSystem::value(GameObject* target, float from, float to, float duration,
                                          std::function<void(float)> set) {
  // The getter returns the fixed `from`, so a delay doesn't change where this tween starts; the
  // property tweens below read their start when the delay is over.
  return this->to(
      target, duration, {to}, [from] { return std::vector<float>{from}; },
      [set = std::move(set)](const float* v) {
        if (set) set(v[0]);
      });
}

std::shared_ptr<Tween> TweenSystem::moveLocal(GameObject* obj, Vec3 to, float duration) {
  // The lambdas hold a plain pointer, which works because Tween checks its target handle before it
  // calls either one. obj must not be null: a tween without a target skips that check.
  return this->to(
      obj, duration, floats(to), [obj] { return floats(obj->localPosition); },
      [obj](const float* v) { obj->localPosition = vec3(v); });
}

std::shared_ptr<Tween> TweenSystem::moveWorld(GameObject* obj, Vec3 to, float duration) {
  return this->to(
      obj, duration, floats(to), [obj] { return floats(obj->position()); },
      [obj](const float* v) { obj->setPosition(vec3(v)); });
}

std::shared_ptr<Tween> TweenSystem::scaleLocal(GameObject* obj, Vec3 to, float duration) {
  auto t = this->to(
      obj, duration, floats(to), [obj] { return floats(obj->localScale); },
      [obj](const float* v) { obj->localScale = vec3(v); });
  // to() has just appended this tween, so the last entry is its own; scaling() looks for this
  // mark.
  tweens_.back().scales = true;
  return t;
}

std::shared_ptr<Tween> TweenSystem::rotateWorld(GameObject* obj, Vec3 euler, float duration) {
  return this->to(
      obj, duration, floats(euler), [obj] { return startAngles(toEulerDegrees(obj->rotation())); },
      [obj](const float* v) { obj->setRotation(eulerDegrees(vec3(v))); });
}

std::shared_ptr<Tween> TweenSystem::rotateLocal(GameObject* obj, Vec3 euler, float duration) {
  return this->to(
      obj, duration, floats(euler), [obj] { return startAngles(obj->localEuler()); },
      [obj](const float* v) { obj->setLocalEuler(vec3(v)); });
}

void TweenSystem::killTweensOf(const GameObject* obj, bool complete) {
  // Copy first: a completion may start or kill other tweens.
  auto list = tweens_;
  // The copied entries share their tweens with the real list, so killing works on both, while a
  // tween started by a completion isn't in the copy and lives on.
  for (auto& e : list)
    if (obj && e.target == obj) e.tween->kill(complete);
}

void TweenSystem::pauseTweensOf(const GameObject* obj) {
  for (auto& e : tweens_)
    if (obj && e.target == obj) e.tween->pause();
}

void TweenSystem::resumeTweensOf(const GameObject* obj) {
  for (auto& e : tweens_)
    if (obj && e.target == obj) e.tween->resume();
}

size_t TweenSystem::running(const GameObject* obj) const {
  size_t n = 0;
  for (auto& e : tweens_)
    if (!e.tween->done() && (!obj || e.target == obj)) ++n;
  return n;
}

bool TweenSystem::scaling(const GameObject* obj) const {
  return obj && std::any_of(tweens_.begin(), tweens_.end(), [obj](const Entry& e) {
           return e.scales && e.target == obj && !e.tween->done();
         });
}

void TweenSystem::pauseAll() {
  for (auto& e : tweens_) e.tween->pause();
}

void TweenSystem::resumeAll() {
  // A tween has a single paused flag, so this also resumes those paused one by one or through
  // pauseTweensOf.
  for (auto& e : tweens_) e.tween->resume();
}

void TweenSystem::killAll() {
  auto list = std::move(tweens_);
  tweens_.clear();
  // Killed without complete, so the tweens stay where they are and no completion runs.
  for (auto& e : list) e.tween->kill();
}

void TweenSystem::beginFrame(Engine& engine) {
  const Clock& clock = engine.clock();
  // Tweens made while stepping (by a completion) join the list and wait for the next frame.
  const auto list = tweens_;
  for (auto& e : list) {
    if (e.madeInFrame >= clock.frame) continue;
    e.tween->step(e.tween->realTime() ? clock.unscaledDt : clock.dt);
  }
  std::erase_if(tweens_, [](const Entry& e) { return e.tween->done(); });
}

std::optional<double> TweenSystem::nextWakeUp(const Engine& engine) const {
  const float scale = engine.clock().timeScale;
  std::optional<double> soon;
  for (const auto& e : tweens_) {
    // The result is in real seconds: a game-time tween with 1 second of delay left at a time scale
    // of 0.5 wakes in 2. One that has started counts as 0, and game-time tweens are left out while
    // the clock is stopped.
    const Tween& t = *e.tween;
    if (t.done() || t.paused()) continue;
    if (t.realTime())
      soon = earliest(soon, t.delayLeft());
    else if (scale > 0)
      soon = earliest(soon, t.delayLeft() / scale);
  }
  return soon;
}

void TweenSystem::sceneReplaced(Engine&) { killAll(); }

}  // namespace eng::tween
