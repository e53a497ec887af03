#pragma once
// Input state for one frame. The window's event pump (or a script, or a test)
// feeds events; the engine reads the state. Positions are window pixels, origin top left.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace eng {

class Input {
 public:
  // ---- fed by the platform / scripts / tests ----
  // Start of a frame: "just pressed/released" flags and the frame's text are cleared.
  void newFrame();
  void pointerMove(Vec2 pos);
  void pointerDown(Vec2 pos);
  void pointerUp(Vec2 pos);
  // Key names: "left", "right", "up", "down", "return", "escape", "backspace", "delete",
  // "tab", "home", "end", "space", "lctrl", "rctrl", "lalt", "ralt", "lshift", "rshift",
  // "f11", single letters and digits ("a", "7").
  void keyDown(std::string_view key);
  void keyUp(std::string_view key);
  void text(std::string_view utf8);
  // Fingers on a touch screen, each by its own id (the first finger also drives the
  // pointer, so buttons work by touch). Several may be down at once: two sticks.
  void touchDown(int64_t id, Vec2 pos);
  void touchMove(int64_t id, Vec2 pos);
  void touchUp(int64_t id);
  void releaseAll();

  // ---- read by the engine ----
  Vec2 pointer() const { return pointer_; }
  bool pointerHeld() const { return held_; }
  bool pointerPressed() const { return pressed_; }    // went down this frame
  bool pointerReleased() const { return released_; }  // went up this frame
  Vec2 pressPosition() const { return pressPos_; }
  bool key(std::string_view k) const { return keys_.count(std::string(k)) > 0; }
  bool keyPressed(std::string_view k) const { return down_.count(std::string(k)) > 0; }
  const std::vector<std::string>& keysPressedInOrder() const { return order_; }
  const std::string& typed() const { return typed_; }
  // -1..1 from the arrow keys: "Horizontal" (left/right), "Vertical" (down/up).
  float axis(std::string_view name) const;
  // "Fire1" (Ctrl), "Fire2" (Alt).
  bool button(std::string_view name) const;
  struct Touch {
    int64_t id = 0;
    Vec2 position{0, 0};
    bool pressed = false;  // went down this frame
  };
  // Fingers down now, in the order they went down.
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  Vec2 pointer_{-1, -1};
  Vec2 pressPos_{-1, -1};
  bool held_ = false, pressed_ = false, released_ = false;
  std::set<std::string> keys_, down_;
  std::vector<std::string> order_;
  std::string typed_;
  std::vector<Touch> touches_;
};

}  // namespace eng
