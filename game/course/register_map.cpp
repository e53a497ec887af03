/*
 * Puts the map and chooser components into the one shared registry, each under a text name. Each
 * .method call chains on the add before it, so a method moved below another add would be tied to
 * the wrong class.
 */
#include "core/registry.h"
#include "course/conquistas.h"
#include "course/escolha_game.h"
#include "course/menu_game.h"
#include "course/register.h"

namespace lumira {

// Lesson map and task chooser.
void registerMapComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<MenuGame>("MenuGame")
      .method("ChamaJogo", &MenuGame::ChamaJogo)
      .method("Volta", &MenuGame::Volta)
      .method("ChamaTutorial", &MenuGame::ChamaTutorial)
      .method("ChamaScore", &MenuGame::ChamaScore)
      .method("ChamaPratica", &MenuGame::ChamaPratica)
      .method("AnimacaoFinal", &MenuGame::AnimacaoFinal);
  // The method names differ in the case of their first letter, and each string repeats its
  // member's spelling.
  r.add<EscolhaGame>("EscolhaGame")
      .method("clicou", &EscolhaGame::clicou)
      .method("Cancela", &EscolhaGame::Cancela)
      .method("Voa", &EscolhaGame::Voa)
      .method("ChamaTutorial", &EscolhaGame::ChamaTutorial);
  r.add<ConquistasNoMapa>("ConquistasNoMapa");
}

}  // namespace lumira
