#pragma once
// The right/wrong mark every exercise shows when it judges an answer ("Marca" template):
// a badge rises at the foot of the screen — green "✓ Right!" or red "✗ Not this one" —
// stays while the feedback usually runs and sinks away, then the mark is gone. It catches
// no presses and covers none of the turn (it sits below the answers).
//
// Timing (game time): rises in SUBIDA s, stays until VISIVEL s, sinks in DESCIDA s.
// Exercicio::contaJulgamento(certo) shows it; a newer mark replaces an older one.
#include "core/component.h"
#include "core/handle.h"
#include "core/routine.h"

namespace lumira {

class MarcaDeResposta : public eng::Component {
 public:
  static constexpr float SUBIDA = 0.18f;
  static constexpr float VISIVEL = 1.1f;
  static constexpr float DESCIDA = 0.2f;

  eng::Handle<eng::GameObject> Certo;   // the right answer's badge (required)
  eng::Handle<eng::GameObject> Errado;  // the wrong answer's badge (required)

  void reflect(eng::Reflector& r) override;
  // Shows the badge of certo and starts its rise; the mark destroys itself at the end.
  void mostra(bool certo);

 private:
  eng::Routine anima(eng::Handle<eng::GameObject> selo);
};

}  // namespace lumira
