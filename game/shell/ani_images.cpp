/*
 * Steps an image through its pictures with a coroutine that starts its own successor partway.
 */
#include "shell/ani_images.h"

#include "ui/image.h"

namespace lumira {

void aniImages::onStart() { startRoutine(ciclo()); }

eng::Routine aniImages::ciclo() {
  for (size_t i = 0; i < sprites.size(); ++i) {
    // Looked up at each step; with no image the timing still runs.
    if (auto* image = object().get<eng::ui::Image>()) image->sprite = sprites[i];
    co_await eng::WaitSeconds{0.1};
    if (i == 3) startRoutine(ciclo());
  }
}

}  // namespace lumira
