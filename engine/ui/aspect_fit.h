#pragma once
// Scales its object evenly so that its rectangle (its size before scaling) fits inside
// its parent's, the way a picture is shown whole on any screen shape: a 16:9 map stays
// whole in a 4:3 window and in a 21:9 one, with the parent's background around it.
// Worked out when the window's size changes, not every frame.
#include "core/component.h"
#include "core/math.h"

namespace eng::ui {

class AspectFit : public Component {
 public:
  float maxScale = 0;  // 0: no limit; else the scale never grows past it

  void reflect(Reflector& r) override { field(r, "maxScale", maxScale); }

  // The scale that fits a rectangle of this size in one of that size.
  static float fitScale(Vec2 size, Vec2 room, float maxScale = 0);

 protected:
  void onEnable() override { fittedFor_ = {-1, -1}; }
  void lateUpdate(float dt) override;
  bool updatesOnlyOnInput() const override { return true; }  // the window's size

 private:
  Vec2 fittedFor_{-1, -1};
};

}  // namespace eng::ui
