#pragma once
// Turns SDL events into Input calls. Pointer positions are mapped from window
// coordinates to drawable pixels (they differ on high-DPI screens); a touch drives
// the pointer like the left mouse button (first finger only), and the mouse events
// SDL synthesises from touches are dropped so a tap counts once.
#include <SDL.h>

#include <string_view>

#include "core/math.h"
#include "platform/input.h"

namespace eng {

// The Input key name for an SDL key, or empty when the app does not use that key.
std::string_view sdlKeyName(SDL_Keycode key);

class SdlEventTranslator {
 public:
  struct Effects {
    bool quit = false;
    bool redraw = false;  // exposed or resized: draw even if nothing changed
    bool resized = false;
  };

  // windowSize: in SDL window coordinates; drawableSize: in pixels.
  void apply(const SDL_Event& e, Input& input, Vec2 windowSize, Vec2 drawableSize,
             Effects& effects);

 private:
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace eng
