#pragma once
// One running interpolation: a few floats carried from where the property is when the
// tween starts to where it should end, written back through a setter every step.
// Tweens are made by TweenSystem (see tween_system.h); game code keeps the shared_ptr
// only to wait for, pause or kill one.
//
//   auto t = tweens.moveLocal(obj, {0, 100, 0}, 0.5f);
//   t->setEase(Ease::OutBack).setDelay(0.2f).onComplete([] { ... });
//   co_await eng::until(t);
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/handle.h"
#include "tween/ease.h"

namespace eng {
class GameObject;
}

namespace eng::tween {

class Tween {
 public:
  using Getter = std::function<std::vector<float>()>;
  using Setter = std::function<void(const float*)>;

  Tween(GameObject* target, float duration, std::vector<float> end, Getter get, Setter set);

  // Settings; change them before the tween starts (delay and ease later are fine too).
  Tween& setEase(Ease e) {
    ease_ = e;
    return *this;
  }
  // Seconds before it starts; the start values are read when it does.
  Tween& setDelay(float seconds) {
    delay_ = seconds;
    return *this;
  }
  // Counts real seconds, so it runs while the game time is stopped.
  Tween& setRealTime(bool real) {
    realTime_ = real;
    return *this;
  }
  // Called once when the tween reaches its end (or is killed with complete).
  Tween& onComplete(std::function<void()> action) {
    onComplete_ = std::move(action);
    return *this;
  }

  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  // Stops it where it is; with complete, first jumps to the end and runs the completion.
  void kill(bool complete = false);

  // True once it ended, was killed or lost its target.
  bool done() const { return done_; }
  bool paused() const { return paused_; }
  // Past its delay (start values read).
  bool started() const { return started_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  // Seconds (of its own clock) left before it starts moving; 0 once it has.
  double delayLeft() const { return started_ ? 0.0 : std::max(0.0, double(delay_) - elapsed_); }
  Ease easing() const { return ease_; }
  bool realTime() const { return realTime_; }
  // The object it animates (nullptr for a free tween or once the object is gone).
  GameObject* target() const;
  bool hasTarget() const { return hasTarget_; }

  // Moves the tween on by dt seconds; called by the TweenSystem once per frame.
  void step(float dt);

 private:
  bool targetGone() const;
  void apply(float fraction);
  void finish();

  Handle<GameObject> target_;
  bool hasTarget_ = false;
  float duration_;
  std::vector<float> from_, to_, now_;
  Getter get_;
  Setter set_;
  Ease ease_ = Ease::Linear;
  float delay_ = 0;
  bool realTime_ = false;
  std::function<void()> onComplete_;
  double elapsed_ = 0;
  bool started_ = false;
  bool paused_ = false;
  bool done_ = false;
};

}  // namespace eng::tween
