#pragma once
// Scenery that drifts across the screen (an airplane, clouds): it moves its UI object
// from one side to the other at a steady speed, bobbing gently, and starts again.
#include "core/component.h"

namespace lumira {

class CruzaCeu : public eng::Component {
 public:
  float velocidade = 120;  // canvas units per second; negative flies right to left
  float de = -760;         // anchoredPosition.x where a crossing starts
  float ate = 760;         // and where it ends
  float amplitude = 0;     // of the vertical bobbing, canvas units
  float periodo = 4;       // seconds of one bob

  void reflect(eng::Reflector& r) override {
    field(r, "velocidade", velocidade);
    field(r, "de", de);
    field(r, "ate", ate);
    field(r, "amplitude", amplitude);
    field(r, "periodo", periodo);
  }

 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  float baseY_ = 0;
  float t_ = 0;
};

}  // namespace lumira
