#include "platform/sdl_events.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// A high-DPI window: 640×360 window coordinates, 1280×720 pixels.
class SdlEventsTest : public ::testing::Test {
 protected:
  SdlEventTranslator::Effects send(SDL_Event e) {
    SdlEventTranslator::Effects fx;
    translator.apply(e, input, {640, 360}, {1280, 720}, fx);
    return fx;
  }
  static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                         Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
      e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
  }
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }

  Input input;
  SdlEventTranslator translator;
};

TEST(SdlKeyName, MapsTheKeysTheAppUses) {
  const std::pair<SDL_Keycode, std::string_view> cases[] = {
      {SDLK_a, "a"},
      {SDLK_z, "z"},
      {SDLK_0, "0"},
      {SDLK_9, "9"},
      {SDLK_KP_7, "7"},
      {SDLK_KP_0, "0"},
      {SDLK_RETURN, "return"},
      {SDLK_KP_ENTER, "return"},
      {SDLK_BACKSPACE, "backspace"},
      {SDLK_LEFT, "left"},
      {SDLK_ESCAPE, "escape"},
      {SDLK_LCTRL, "lctrl"},
      {SDLK_RALT, "ralt"},
      {SDLK_F11, "f11"},
      {SDLK_SPACE, "space"},
      {SDLK_F1, ""},
      {SDLK_CAPSLOCK, ""},
  };
  for (const auto& [k, name] : cases) EXPECT_EQ(sdlKeyName(k), name) << k;
}

TEST_F(SdlEventsTest, MouseMapsToDrawablePixelsAndOnlyLeftButtonPresses) {
  send(mouse(SDL_MOUSEMOTION, 10, 20));
  EXPECT_EQ(input.pointer(), Vec2(20, 40));
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input.pointerHeld());
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_EQ(input.pressPosition(), Vec2(200, 100));
  input.newFrame();
  send(mouse(SDL_MOUSEBUTTONUP, 101, 51));
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_EQ(input.pointer(), Vec2(202, 102));
}

TEST_F(SdlEventsTest, TouchDrivesThePointerOnceWithTheFirstFingerOnly) {
  send(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  EXPECT_TRUE(input.pointerPressed());
  EXPECT_EQ(input.pointer(), Vec2(640, 180));
  // SDL also reports the touch as a mouse press: it must not count twice.
  send(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  send(mouse(SDL_MOUSEMOTION, 1, 1, 0, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(input.pointer(), Vec2(640, 180));
  send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is ignored
  send(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  EXPECT_TRUE(input.pointerHeld());
  send(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f));
  EXPECT_EQ(input.pointer(), Vec2(320, 360));
  input.newFrame();
  send(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  EXPECT_TRUE(input.pointerReleased());
  EXPECT_FALSE(input.pointerHeld());
  send(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));  // now the next finger may press
  EXPECT_TRUE(input.pointerHeld());
}

TEST_F(SdlEventsTest, KeysRepeatOnlyForEditingAndF11PressesOnce) {
  send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
  send(key(SDL_KEYDOWN, SDLK_a));
  EXPECT_TRUE(input.keyPressed("backspace"));
  input.newFrame();
  send(key(SDL_KEYDOWN, SDLK_BACKSPACE, true));
  send(key(SDL_KEYDOWN, SDLK_a, true));
  EXPECT_TRUE(input.keyPressed("backspace"));
  EXPECT_FALSE(input.keyPressed("a"));
  EXPECT_TRUE(input.key("a"));
  send(key(SDL_KEYUP, SDLK_a));
  EXPECT_FALSE(input.key("a"));

  send(key(SDL_KEYDOWN, SDLK_F11));
  EXPECT_TRUE(input.keyPressed("f11")) << "the window switches on the key, see Window::followKeys";
  EXPECT_TRUE(input.key("f11"));
  input.newFrame();
  send(key(SDL_KEYDOWN, SDLK_F11, true));
  EXPECT_FALSE(input.keyPressed("f11")) << "a held F11 switches once";
}

TEST_F(SdlEventsTest, TextQuitAndWindowEvents) {
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "é✓");
  send(t);
  EXPECT_EQ(input.typed(), "é✓");

  SDL_Event q{};
  q.type = SDL_QUIT;
  EXPECT_TRUE(send(q).quit);

  EXPECT_TRUE(send(window(SDL_WINDOWEVENT_EXPOSED)).redraw);
  const auto resized = send(window(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_TRUE(resized.redraw && resized.resized);
  EXPECT_FALSE(send(window(SDL_WINDOWEVENT_MOVED)).redraw);

  send(key(SDL_KEYDOWN, SDLK_LEFT));
  send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
  send(window(SDL_WINDOWEVENT_FOCUS_LOST));  // keys let go elsewhere must not stick
  EXPECT_FALSE(input.key("left"));
  EXPECT_FALSE(input.pointerHeld());
}

}  // namespace
}  // namespace eng
