/*
 * Translates one SDL event at a time into calls on Input, or into flags in Effects for the caller
 * to act on. Flags are set here and never cleared, so one Effects can gather a whole run of
 * events. What lasts between calls is which finger drives the pointer, so the same translator has
 * to see the whole event stream.
 */
#include "platform/sdl_events.h"

namespace eng {

std::string_view sdlKeyName(SDL_Keycode key) {
  static constexpr const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                             "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                             "s", "t", "u", "v", "w", "x", "y", "z"};
  static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // SDL's letter and digit codes run consecutively, so the distance from the first one is the
  // table index.
  if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
  if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
  // The keypad codes start at 1, hence the + 1: SDLK_KP_3 is 2 past SDLK_KP_1 and gives "3".
  // Keypad 0 comes after 9 in SDL, so the switch handles it.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return kDigits[key - SDLK_KP_1 + 1];
  switch (key) {
    case SDLK_KP_0: return "0";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";  // Android's back button
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_DELETE: return "delete";
    case SDLK_TAB: return "tab";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_SPACE: return "space";
    case SDLK_LCTRL: return "lctrl";
    case SDLK_RCTRL: return "rctrl";
    case SDLK_LALT: return "lalt";
    case SDLK_RALT: return "ralt";
    case SDLK_LSHIFT: return "lshift";
    case SDLK_RSHIFT: return "rshift";
    case SDLK_F11: return "f11";
    default: return {};
  }
}

namespace {

// Held editing keys repeat as fresh presses, so holding backspace keeps deleting.
bool repeats(std::string_view k) {
  return k == "backspace" || k == "delete" || k == "left" || k == "right";
}

Vec2 toPixels(float x, float y, Vec2 windowSize, Vec2 drawableSize) {
  // Without a window size there is no ratio to scale by; the position passes through unscaled.
  // Otherwise x = 100 in a window 800 wide with 1600 drawable pixels becomes 200.
  if (windowSize.x <= 0 || windowSize.y <= 0) return {x, y};
  return {x * drawableSize.x / windowSize.x, y * drawableSize.y / windowSize.y};
}

}  // namespace

void SdlEventTranslator::apply(const SDL_Event& e, Input& input, Vec2 windowSize, Vec2 drawableSize,
                               Effects& fx) {
  switch (e.type) {
    case SDL_QUIT: fx.quit = true; break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.pointerMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                 windowSize, drawableSize));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                              windowSize, drawableSize);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.pointerDown(p);
      else
        input.pointerUp(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are multiplied by the
      // drawable size directly and do not go through toPixels.
      const Vec2 p{e.tfinger.x * drawableSize.x, e.tfinger.y * drawableSize.y};
      const auto id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        input.touchDown(id, p);
      else if (e.type == SDL_FINGERMOTION)
        input.touchMove(id, p);
      else
        input.touchUp(id);
      if (e.type == SDL_FINGERDOWN) {
        // A further finger is already recorded as a touch above, but leaves the pointer alone.
        // When the driving finger lifts, one still down does not take over; the next finger to go
        // down does.
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        input.pointerDown(p);
      } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERMOTION) {
          input.pointerMove(p);
        } else {
          fingerDown_ = false;
          input.pointerUp(p);
        }
      }
      break;
    }
    case SDL_KEYDOWN: {
      const std::string_view k = sdlKeyName(e.key.keysym.sym);
      if (k.empty()) break;
      if (e.key.repeat) {
        if (!repeats(k)) break;
        // Input ignores keyDown for a key it holds, so the key is let go first and the repeat
        // registers as a new press. Other keys' repeats are dropped above.
        input.keyUp(k);
      }
      input.keyDown(k);
      break;
    }
    case SDL_KEYUP: {
      const std::string_view k = sdlKeyName(e.key.keysym.sym);
      if (!k.empty()) input.keyUp(k);
      break;
    }
    case SDL_TEXTINPUT: input.text(e.text.text); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: fx.redraw = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: fx.redraw = fx.resized = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input.releaseAll();  // keys released elsewhere never reach us
          break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: fx.redraw = true; break;
    default: break;
  }
}

}  // namespace eng
