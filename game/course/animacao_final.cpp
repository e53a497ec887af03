#include "course/animacao_final.h"

#include "core/engine.h"

namespace lumira {

void AnimacaoFinal::onStart() { startRoutine(anima()); }

eng::Routine AnimacaoFinal::anima() {
  co_await eng::WaitSeconds{ESPERA};
  for (char letra : texto) {
    co_await eng::WaitSeconds{POR_LETRA};
    CampoTxt->setText(CampoTxt->text + letra);
  }
  Btnfinal->setActive(true);
}

void AnimacaoFinal::Voltar() { engine().scenes().load("Principal"); }

}  // namespace lumira
