#include "shell/estaticos.h"

#include <memory>
#include <utility>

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

namespace {
// Lets a held load go when the routine holding it ends, however it ends (its screen may
// go first): a load held for good would keep the old screen up and the loop awake.
struct Retida {
  explicit Retida(std::shared_ptr<eng::SceneLoad> c) : carga(std::move(c)) { carga->hold(); }
  ~Retida() { carga->release(); }
  Retida(const Retida&) = delete;
  Retida& operator=(const Retida&) = delete;
  std::shared_ptr<eng::SceneLoad> carga;
};
}  // namespace

eng::Routine Estaticos::CARREGA_CENA(std::string Cena) {
  eng::Engine& e = eng::Engine::current();
  const eng::Handle<eng::GameObject> painel = e.instantiate("Load", {0, 0, 0});
  if (painel) transicao::entra(*painel);
  // The scene is built while the panel comes up and takes over once the panel has shown
  // for a tenth of a second (or when it is built, if that is later): the panel's time
  // and the load's overlap instead of adding up.
  const Retida retida(e.scenes().loadAsync(Cena));
  const std::shared_ptr<eng::SceneLoad>& carga = retida.carga;
  co_await eng::WaitSeconds{0.1};
  // Held across the waits below: each may go with the panel meanwhile.
  const eng::Handle<eng::GameObject> barra = e.find("CarregaBarra");
  const eng::Handle<eng::GameObject> aviao = e.find("AviaoBarra");
  // The icon starts where the template puts it (the bar's left end) and rides the
  // bar's growing end: x = start + length x progress.
  const float inicioX = aviao ? aviao->localPosition.x : 0.f;
  carga->release();
  // The new scene replaces this one at the end of the frame its load completes (which
  // ends this routine); until then the bar follows the load frame by frame.
  while (!carga->done()) {
    const float p = carga->progress();
    if (auto* b = barra.get()) b->localScale = {p, 1, 1};
    if (auto* a = aviao.get()) a->localPosition.x = inicioX + COMPRIMENTO_BARRA * p;
    co_await eng::NextFrame{};
  }
  // A scene that can't be loaded would leave the panel up for good.
  if (carga->failed()) {
    transicao::cancela();
    e.destroy(painel.get());
  }
}

}  // namespace lumira
