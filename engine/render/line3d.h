#pragma once
// A world-space line through points (a flight path, a laser, a runway guide), drawn as
// a camera-facing strip `width` scene units wide. Points are in the object's local
// space unless `worldSpace`. Additive lines glow (added to what is behind them).
//
//   {"type": "Line3D", "points": [[0,0,0], [0,5,40]], "width": 0.3,
//    "color": [1, 0.8, 0.2, 1], "additive": true}
#include <vector>

#include "core/component.h"
#include "core/math.h"

namespace eng::render {

class Line3D : public Component {
 public:
  std::vector<Vec3> points;
  float width = 0.1f;
  Color color{1, 1, 1, 1};
  bool additive = false;
  bool worldSpace = false;

  void reflect(Reflector& r) override;
};

}  // namespace eng::render
