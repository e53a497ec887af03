#pragma once
// The scene's sun: one directional light, shining along its object's forward (+z),
// plus the ambient light that reaches surfaces facing away from it. With no light in
// the scene the 3D pass uses LightState's defaults (a high sun from behind the left
// shoulder). Only the first active light counts.
//
//   {"name": "Sun", "rotation": [50, -30, 0],
//    "components": [{"type": "DirectionalLight", "intensity": 1.1,
//                    "ambient": [0.35, 0.38, 0.45, 1]}]}
#include "core/component.h"

namespace eng::render {

class DirectionalLight : public Component {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.38f, 0.45f, 1};

  void reflect(Reflector& r) override;
};

}  // namespace eng::render
