#pragma once
// Turns its object steadily about the screen's axis: a busy indicator that says the
// app is waiting, not stuck.
#include "core/component.h"

namespace lumira {

class Gira : public eng::Component {
 public:
  float grausPorSegundo = -180.f;  // negative: clockwise
  void reflect(eng::Reflector& r) override { field(r, "grausPorSegundo", grausPorSegundo); }

 protected:
  void onEnable() override { angulo_ = 0; }
  void update(float dt) override;

 private:
  float angulo_ = 0;
};

}  // namespace lumira
