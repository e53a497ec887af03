#pragma once
// The tween service: starts tweens and moves every running one on once per frame.
//
//   auto& tweens = eng::tween::TweenSystem::install(engine);   // once, at boot
//   auto* tweens = eng::tween::TweenSystem::of(engine);       // anywhere later
//   tweens->scaleLocal(obj, {2, 2, 1}, 0.3f)->setEase(eng::tween::Ease::OutBack);
//   co_await eng::until(tweens->moveWorld(obj, {640, 360, 0}, 1));  // inside a routine
//
// Timing. Tweens step at the start of each frame, before components and routines run,
// with the frame's game dt (or its real dt for real-time tweens). A tween made during a
// frame takes its first step in the next one, so its elapsed time is the time since it
// was made; its start values are read at that first step (after its delay). So when a
// routine starts a new tween on a property as the old one ends, the old one has already
// written its end and the new one starts from whatever the routine set.
//
// A tween of an object stops quietly (no completion) once the object is destroyed. A
// replaced scene takes every tween with it.
#include <memory>
#include <vector>

#include "core/engine.h"
#include "core/math.h"
#include "tween/tween.h"

namespace eng::tween {

class TweenSystem : public System {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}
  // Adds the system and its service to the engine (again: returns the one there is).
  static TweenSystem& install(Engine& engine);
  // The installed one, or nullptr.
  static TweenSystem* of(Engine& engine);

  // A tween of any floats: end holds the values to reach; get reads the current ones
  // when the tween starts; set writes each step. target (may be nullptr) is the object
  // the tween belongs to: killed with it, paused and killed by it.
  std::shared_ptr<Tween> to(GameObject* target, float duration, std::vector<float> end,
                            Tween::Getter get, Tween::Setter set);
  // One float from a fixed start to an end.
  std::shared_ptr<Tween> value(GameObject* target, float from, float to, float duration,
                               std::function<void(float)> set);

  std::shared_ptr<Tween> moveLocal(GameObject* obj, Vec3 to, float duration);
  std::shared_ptr<Tween> moveWorld(GameObject* obj, Vec3 to, float duration);
  std::shared_ptr<Tween> scaleLocal(GameObject* obj, Vec3 to, float duration);
  // Turns to Euler angles (degrees), each interpolated on its own from the object's
  // current angle, read in -180..180, straight to the target as written, without
  // wrapping: from 0, a target of 360 is one full turn and -90 a quarter turn back;
  // from -10 (read back as 350) a target of 10 turns 20 degrees.
  std::shared_ptr<Tween> rotateWorld(GameObject* obj, Vec3 eulerDegrees, float duration);
  std::shared_ptr<Tween> rotateLocal(GameObject* obj, Vec3 eulerDegrees, float duration);

  // By target: every tween made for obj (not its children).
  void killTweensOf(const GameObject* obj, bool complete = false);
  void pauseTweensOf(const GameObject* obj);
  void resumeTweensOf(const GameObject* obj);
  // Tweens still running (not done) for obj; nullptr: all of them.
  size_t running(const GameObject* obj = nullptr) const;
  // Whether a scaleLocal tween of obj has not ended: its scale is on the way somewhere,
  // so the interface draws its labels from their resting look, scaled, instead of making
  // them anew at every size it passes (a pop-in, a growing lock).
  bool scaling(const GameObject* obj) const;
  void killAll();
  // Every tween of the scene at once, whatever it moves: a game whose time runs out
  // freezes everything where it is. Tweens made after pauseAll run as usual; resumeAll
  // lets the paused ones go on from where they stopped (kill first what must not).
  void pauseAll();
  void resumeAll();

  void beginFrame(Engine& engine) override;
  // 0 while a tween runs, the end of the shortest delay while they all wait.
  std::optional<double> nextWakeUp(const Engine& engine) const override;
  void sceneReplaced(Engine& engine) override;

 private:
  struct Entry {
    std::shared_ptr<Tween> tween;
    const GameObject* target;  // for lookups only, never dereferenced
    uint64_t madeInFrame;
    bool scales = false;  // made by scaleLocal
  };
  std::shared_ptr<Tween> add(std::shared_ptr<Tween> t, GameObject* target);

  Engine& engine_;
  std::vector<Entry> tweens_;
};

}  // namespace eng::tween
