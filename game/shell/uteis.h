#pragma once
// Small operations many screens share: a one-shot sound with a completion event, a
// shuffle into a new list, and two bits of arithmetic.
#include <memory>
#include <string>
#include <vector>

#include "core/reflect.h"
#include "core/routine.h"

namespace lumira {

class Uteis {
 public:
  // Plays som once on a fresh sound object of its own, so sounds overlap and none
  // cuts another short; after the clip's length (game time) the object goes and
  // QuandoAcaba, when given, is invoked. Start it on the calling screen's component:
  //   startRoutine(Uteis::TocaSom(somAcerto, proximo));
  // It stops with that component (its scene replaced), without the event. With no
  // clip, or one that can't be found, it plays nothing and never invokes the event.
  static eng::Routine TocaSom(eng::ClipRef som, std::shared_ptr<eng::Event> QuandoAcaba = nullptr);

  // The values of list in random order, from a freshly seeded generator; list is
  // left empty.
  static std::vector<int> RandomizeInt(std::vector<int>& list);

  static int BoolParaInt(bool valor) { return valor ? 1 : 0; }
  static float DistanciaFloat(float x1, float x2) { return x1 > x2 ? x1 - x2 : x2 - x1; }

  // Records an exercise's points as the current task's best (when higher) and shows
  // the result panel over the exercise.
  static void ChamaScore(int pontos);

  // The payload of the sign-in service's answer page.
  static std::string LimpaDados(const std::string& cmd);
};

}  // namespace lumira
