/*
 * Handles the top bar's two buttons: one value opens the instruction panel, the other asks for
 * confirmation, and only a yes starts the routine that loads the return scene.
 */
#include "exercises/common/barra_fixa.h"

#include "core/engine.h"
#include "course/score.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"

namespace lumira {

void BarraFixa::reflect(eng::Reflector& r) { required(r, "TituloPrefab", TituloPrefab); }

void BarraFixa::Clicou(int onde) {
  if (onde == 2) {
    engine().instantiate(TituloPrefab, {0, 0, 0});
  } else if (onde == 1) {
    Dialogo::PERGUNTA(Dialogo::DLG_SAI, *this, &BarraFixa::sai, &BarraFixa::fica);
  }
}

void BarraFixa::sai() { startRoutine(Estaticos::CARREGA_CENA(Resultado::cenaDeVolta())); }

}  // namespace lumira
