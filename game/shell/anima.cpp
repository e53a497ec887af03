/*
 * Runs one endless coroutine that starts a glide, then sleeps for the same random time, so the
 * next glide is picked when this one is due to end.
 */
#include "shell/anima.h"

#include "core/engine.h"
#include "tween/tween_system.h"

namespace lumira {

void anima::onStart() { startRoutine(vagar()); }

eng::Routine anima::vagar() {
  for (;;) {
    auto& random = engine().random();
    const float x = random.range(0.f, 1280.f);
    const float y = random.range(0.f, 720.f);
    const float d = random.range(1.f, 5.f);
    // Without a tween system the object stays put and the loop just waits.
    if (auto* t = eng::tween::TweenSystem::of(engine()))
      t->moveWorld(objectPtr(), {x, y, object().position().z}, d);
    co_await eng::WaitSeconds{d};
  }
}

}  // namespace lumira
