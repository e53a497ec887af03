/*
 * Fades the loading panel in, and fades a copy of it out over the next scene. entra records each
 * drawn opacity in opacidade; sceneReplaced starts the copy from that value, so the brightness
 * does not jump, and cancela clears it when a load fails.
 */
#include "shell/transicao.h"

#include "shell/estaticos.h"
#include "tween/tween_system.h"
#include "ui/canvas.h"

namespace lumira::transicao {

namespace {

// The panel's opacity as last drawn; < 0 while no loading panel is up.
float opacidade = -1;

eng::ui::CanvasGroup& grupo(eng::GameObject& painel) {
  auto* g = painel.get<eng::ui::CanvasGroup>();
  return g ? *g : *painel.add<eng::ui::CanvasGroup>();
}

}  // namespace

void entra(eng::GameObject& painel) {
  eng::ui::CanvasGroup& g = grupo(painel);
  g.alpha = 0;
  opacidade = 0;
  auto* tweens = eng::tween::TweenSystem::of(eng::Engine::current());
  if (!tweens) {
    g.alpha = opacidade = 1;
    return;
  }
  const eng::Handle<eng::ui::CanvasGroup> alvo = &g;
  tweens
      ->value(&painel, 0, 1, kEntrada,
              [alvo](float a) {
                if (auto* grupo = alvo.get()) grupo->alpha = opacidade = a;
              })
      ->setRealTime(true);
}

void cancela() { opacidade = -1; }

void Saida::sceneReplaced(eng::Engine& engine) {
  // Taken and cleared before any return, so a later scene change without a panel fades nothing.
  const float de = opacidade;
  opacidade = -1;
  if (de <= 0) return;
  eng::GameObject* copia = engine.instantiate("Load", {0, 0, 0});
  auto* tweens = eng::tween::TweenSystem::of(engine);
  if (!copia) return;
  if (!tweens) return engine.destroy(copia);
  copia->setName("LoadSaida");
  eng::ui::CanvasGroup& g = grupo(*copia);
  g.alpha = de;
  // The fading copy lies over the new screen, so it must let input through.
  g.blocksRaycasts = false;
  g.interactable = false;
  // The bar stands full: the load is done. Renamed, so a load started while this fades
  // finds its own panel's bar, not this one.
  if (eng::GameObject* barra = copia->child("CarregaBarra")) {
    barra->localScale = {1, 1, 1};
    barra->setName("BarraCheia");
  }
  if (eng::GameObject* aviao = copia->child("AviaoBarra")) {
    // The copy's icon sits at the template's left end; adding the bar's length puts it at the full
    // end.
    aviao->localPosition.x += Estaticos::COMPRIMENTO_BARRA;
    aviao->setName("AviaoChegou");
  }
  const eng::Handle<eng::ui::CanvasGroup> alvo = &g;
  const eng::Handle<eng::GameObject> objeto = copia;
  // The time shrinks with the opacity: a panel caught at 0.5 fades out in half of kSaida.
  tweens
      ->value(copia, de, 0, kSaida * de,
              [alvo](float a) {
                if (auto* grupo = alvo.get()) grupo->alpha = a;
              })
      ->setRealTime(true)
      .onComplete([objeto, &engine] {
        if (auto* o = objeto.get()) engine.destroy(o);
      });
}

}  // namespace lumira::transicao
