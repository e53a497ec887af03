#pragma once
// An on-screen stick: press inside its rectangle (mouse or finger) and pull; value()
// is the pull as x right, y up, each −1..1 and at most 1 long, 0 once let go. Several
// sticks work at once, each following the finger that went down on it (fingers come
// from Input::touches; the mouse counts when no finger is down). The optional `knob`
// object is moved to show the pull, back to the centre when let go.
//
//   {"name": "StickLeft", "rect": {...}, "components": [
//      {"type": "Image", "sprite": "stick_base"},
//      {"type": "Joystick", "knob": "StickLeft/Knob", "deadZone": 0.1}],
//    "children": [{"name": "Knob", ...}]}
//
// The pull is measured against `range` × half the rectangle's smaller side (in window
// pixels); inside the dead zone it reads 0, beyond it grows from 0 again.
#include "core/component.h"
#include "core/handle.h"
#include "core/math.h"

namespace eng::ui {

class Joystick : public Component {
 public:
  Handle<GameObject> knob;
  float deadZone = 0.1f;
  float range = 1;

  ~Joystick() override;
  void reflect(Reflector& r) override;

  Vec2 value() const { return value_; }
  bool held() const { return contact_ != kNone; }

 protected:
  void update(float dt) override;
  void onDisable() override;

 private:
  static constexpr int64_t kNone = -2, kMouse = -1;
  void release();
  void follow(Vec2 pointer);
  bool claimedByOther(int64_t contact) const;

  int64_t contact_ = kNone;  // the finger (or the mouse) pulling it
  Vec2 value_{0, 0};
  Vec2 centre_{0, 0};
  float radius_ = 1;
};

}  // namespace eng::ui
