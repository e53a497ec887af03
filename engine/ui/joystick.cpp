/*
 * Turns a finger or the mouse pressed inside the stick's rectangle into a value at most 1 long,
 * with y pointing up. update() claims a contact on its press and follows it, even outside the
 * rectangle, until it is let go; release() then zeroes the value and centres the knob. All sticks
 * share one list of plain pointers, joined in update() and left on disable and destruction, so
 * that no entry outlives its stick.
 */
#include "ui/joystick.h"

#include <algorithm>
#include <vector>

#include "core/engine.h"
#include "platform/input.h"
#include "ui/query.h"

namespace eng::ui {
namespace {

// Sticks switched on, so that two never follow the same finger.
std::vector<const Joystick*>& sticks() {
  static std::vector<const Joystick*> list;
  return list;
}

bool inside(const ScreenRect& r, Vec2 p) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

}  // namespace

Joystick::~Joystick() { std::erase(sticks(), this); }

void Joystick::reflect(Reflector& r) {
  field(r, "knob", knob);
  field(r, "deadZone", deadZone);
  field(r, "range", range);
}

bool Joystick::claimedByOther(int64_t contact) const {
  for (const Joystick* s : sticks())
    if (s != this && s->contact_ == contact) return true;
  return false;
}

void Joystick::update(float) {
  if (std::find(sticks().begin(), sticks().end(), this) == sticks().end()) sticks().push_back(this);
  const Input* in = engine().service<Input>();
  const auto rect = rectOnScreen(object());
  if (!in || !rect) return release();
  centre_ = rect->center();
  // The minimum of 1 keeps follow() from dividing by zero. A 200 by 100 rectangle with range 1
  // gives a radius of 50.
  radius_ = std::max(1.f, 0.5f * std::min(rect->max.x - rect->min.x, rect->max.y - rect->min.y) *
                              std::max(range, 0.01f));
  const auto& touches = in->touches();
  if (contact_ == kNone) {
    for (const Input::Touch& t : touches)
      if (t.pressed && inside(*rect, t.position) && !claimedByOther(t.id)) {
        contact_ = t.id;
        break;
      }
    // The mouse is considered just when there are no touches, so a finger takes precedence.
    if (contact_ == kNone && touches.empty() && in->pointerPressed() &&
        inside(*rect, in->pointer()) && !claimedByOther(kMouse))
      contact_ = kMouse;
  }
  if (contact_ == kMouse) {
    if (!in->pointerHeld()) return release();
    return follow(in->pointer());
  }
  if (contact_ == kNone) return;
  for (const Input::Touch& t : touches)
    if (t.id == contact_) return follow(t.position);
  release();  // the finger has gone
}

void Joystick::follow(Vec2 pointer) {
  Vec2 pull = (pointer - centre_) / radius_;
  pull.y = -pull.y;  // the window's y grows downwards
  const float len = glm::length(pull);
  if (len > 1) pull /= len;
  // With a dead zone of 0.2 a pull of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and a full pull still
  // gives 1. A length of 0 always falls in the first case, which avoids dividing by it.
  const float l = std::min(len, 1.f);
  // Past the dead zone the value grows from 0, so small pulls can be fine.
  value_ = l <= deadZone ? Vec2(0) : pull * ((l - deadZone) / (1 - deadZone) / l);
  // The knob follows the raw pull, so it moves inside the dead zone too; y is flipped back for the
  // window.
  if (GameObject* k = knob.get()) moveToScreenPoint(*k, centre_ + Vec2(pull.x, -pull.y) * radius_);
}

void Joystick::release() {
  contact_ = kNone;
  value_ = {0, 0};
  if (GameObject* k = knob.get()) moveToScreenPoint(*k, centre_);
}

void Joystick::onDisable() {
  release();
  std::erase(sticks(), this);
}

}  // namespace eng::ui
