#pragma once
// The older twin of KroTween: the same animations, minus the start sound and the slide
// repeat, and its slide always moves the screen rectangle's anchored position (x, y).
// MudaJogo slides any object's rectangle to a point, the way screens send a finished
// game off to the side.
#include "shell/kro_tween.h"

namespace lumira {

class Animacoes : public AnimacaoDeTela {
 public:
  void reflect(eng::Reflector& r) override { reflectRecords(r, false); }

  // Slides Objeto's anchored position to (PosX, PosY), starting TempoEspera seconds
  // from now and lasting Tempo seconds, with in-out back easing, from where it is.
  // Objeto becomes this component's animated object.
  void MudaJogo(eng::GameObject* Objeto, float TempoEspera, float Tempo, float PosX, float PosY);

 protected:
  bool slideOnRect() const override { return true; }
};

}  // namespace lumira
