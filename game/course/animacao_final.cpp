/*
 * Types the closing text from a routine begun in onStart, then shows the celebration and the
 * button with a chime.
 */
#include "course/animacao_final.h"

#include "core/engine.h"
#include "course/som_solto.h"

namespace lumira {

void AnimacaoFinal::onStart() { startRoutine(anima()); }

eng::Routine AnimacaoFinal::anima() {
  co_await eng::WaitSeconds{ESPERA};
  for (char letra : texto) {
    co_await eng::WaitSeconds{POR_LETRA};
    // Looked up again after each wait, as the text object may have gone meanwhile.
    auto* campo = CampoTxt.get();
    if (!campo) co_return;
    campo->setText(campo->text + letra);
  }
  if (auto* festa = Celebracao.get()) festa->setActive(true);
  tocaSolto(engine(), eng::ClipRef{{"ta-ding3"}});
  if (auto* botao = Btnfinal.get()) botao->setActive(true);
}

void AnimacaoFinal::Voltar() { engine().scenes().load("Principal"); }

}  // namespace lumira
