#include "shell/estaticos.h"

#include "core/engine.h"
#include "shell/transicao.h"

namespace lumira {

void Estaticos::reset() {
  USUARIO.clear();
  USUARIOEMJOGO.clear();
  GUARDA_S3D.clear();
  GAME_ATUAL = LESSON_ESCOLHIDA = Aviao_Escolido = IDIOMA = 0;
  PontosAtual = 0;
  SEM3D = false;
  ALTITUDE = 0;
  status = Status::ESPERA;
  aviao = {};
}

eng::Routine Estaticos::CARREGA_CENA(std::string Cena) {
  eng::Engine& e = eng::Engine::current();
  const eng::Handle<eng::GameObject> painel = e.instantiate("Load", {0, 0, 0});
  if (painel) transicao::entra(*painel);
  co_await eng::WaitSeconds{0.1};
  // Held across the waits below: each may go with the panel meanwhile.
  const eng::Handle<eng::GameObject> barra = e.find("CarregaBarra");
  const eng::Handle<eng::GameObject> aviao = e.find("AviaoBarra");
  // The icon starts where the template puts it (the bar's left end) and rides the
  // bar's growing end: x = start + length x progress.
  const float inicioX = aviao ? aviao->localPosition.x : 0.f;
  auto carga = e.scenes().loadAsync(Cena);
  while (!carga->done()) {
    const float p = carga->progress();
    if (auto* b = barra.get()) b->localScale = {p, 1, 1};
    if (auto* a = aviao.get()) a->localPosition.x = inicioX + COMPRIMENTO_BARRA * p;
    co_await eng::WaitSeconds{0.1};
  }
  // A scene that can't be loaded would leave the panel up for good.
  if (carga->failed()) {
    transicao::cancela();
    e.destroy(painel.get());
  }
}

}  // namespace lumira
