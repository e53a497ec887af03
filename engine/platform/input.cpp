/*
 * Keeps two kinds of state: what lasts across frames (pointer, held keys, fingers down) and what
 * happened within one frame (pressed and released flags, fresh keys, typed text). newFrame wipes
 * only the second kind, so it has to run before a frame's events are fed in. A press and release
 * fed within one frame leave both flags set.
 */
#include "platform/input.h"

namespace eng {

void Input::newFrame() {
  pressed_ = released_ = false;
  down_.clear();
  order_.clear();
  typed_.clear();
  for (Touch& t : touches_) t.pressed = false;
}

void Input::pointerMove(Vec2 pos) { pointer_ = pos; }

void Input::pointerDown(Vec2 pos) {
  pointer_ = pressPos_ = pos;
  held_ = pressed_ = true;
}

void Input::pointerUp(Vec2 pos) {
  pointer_ = pos;
  if (held_) released_ = true;
  held_ = false;
}

void Input::keyDown(std::string_view k) {
  const std::string key(k);
  // A key already held is no fresh press; keyUp must come first for it to count again.
  if (!keys_.count(key)) {
    down_.insert(key);
    order_.push_back(key);
  }
  keys_.insert(key);
}

void Input::keyUp(std::string_view k) { keys_.erase(std::string(k)); }

void Input::text(std::string_view utf8) { typed_ += utf8; }

void Input::touchDown(int64_t id, Vec2 pos) {
  // Keeps each id in the list at most once.
  touchUp(id);
  touches_.push_back({id, pos, true});
}

void Input::touchMove(int64_t id, Vec2 pos) {
  for (Touch& t : touches_)
    if (t.id == id) t.position = pos;
}

void Input::touchUp(int64_t id) {
  std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
}

void Input::releaseAll() {
  keys_.clear();
  touches_.clear();
  if (held_) released_ = true;
  held_ = false;
}

float Input::axis(std::string_view name) const {
  if (name == "Horizontal") return (key("right") ? 1.f : 0.f) - (key("left") ? 1.f : 0.f);
  if (name == "Vertical") return (key("up") ? 1.f : 0.f) - (key("down") ? 1.f : 0.f);
  return 0;
}

bool Input::button(std::string_view name) const {
  if (name == "Fire1") return key("lctrl") || key("rctrl");
  if (name == "Fire2") return key("lalt") || key("ralt");
  return false;
}

}  // namespace eng
