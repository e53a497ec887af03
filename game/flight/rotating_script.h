#pragma once
// Spins its object about its own axis (xRotation, yRotation, zRotation) by
// SpeedRotation degrees every frame: a fixed step per frame, not scaled by time, so it
// turns faster on a faster screen. Propellers, beacons, the chooser's turning model.
#include "core/component.h"

namespace lumira {

class RotatingScript : public eng::Component {
 public:
  float xRotation = 0, yRotation = 0, zRotation = 0;
  float SpeedRotation = 5;  // degrees per frame

  void reflect(eng::Reflector& r) override {
    field(r, "xRotation", xRotation);
    field(r, "yRotation", yRotation);
    field(r, "zRotation", zRotation);
    field(r, "SpeedRotation", SpeedRotation);
  }

 protected:
  void update(float dt) override;
};

}  // namespace lumira
