#pragma once
// A scene's own gravity: while this component is enabled (and its object active), the
// 2D world pulls with `gravity` instead of Earth's; switched off or gone (with its
// scene), Earth's comes back. One per scene; the last one enabled wins.
//
// In canvas units per second², like a body's velocity, y up. A scene laid out in pixels
// that wants a slow, readable fall (word boxes drifting down a 720-unit screen) asks for
// a few dozen units; Earth's is 981.
//
//   "components": [{"type": "Gravity2D", "gravity": [0, -12]}]
#include "core/component.h"
#include "core/math.h"

namespace eng::physics2d {

class Gravity2D : public Component {
 public:
  Vec2 gravity{0, -981};

  void reflect(Reflector& r) override;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng::physics2d
