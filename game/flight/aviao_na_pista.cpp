/*
 * Hangs the chosen airplane model under this component's object on start, raised by its wheel
 * height.
 */
#include "flight/aviao_na_pista.h"

#include <algorithm>

#include "core/engine.h"
#include "core/object.h"
#include "flight/escolha_aviao.h"
#include "flight/modelos.h"
#include "shell/estaticos.h"

namespace lumira {

void AviaoNaPista::onStart() {
  // An index out of range becomes the nearest valid model, for both the prefab and alturaRodas.
  const int i = std::clamp(Estaticos::Aviao_Escolido, 0, EscolhaAviao::MODELOS - 1);
  eng::GameObject* m =
      engine().instantiate(EscolhaAviao::modelo(i), {0, 0, 0}, eng::Quat(1, 0, 0, 0), &object());
  if (m) m->localPosition = {0, alturaRodas(i), 0};
}

}  // namespace lumira
