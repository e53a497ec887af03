/*
 * Registers the components that take a player from a task's instruction to its result and
 * certificate, each with the actions that can be called by name.
 */
#include "core/registry.h"
#include "course/game_teste.h"
#include "course/print.h"
#include "course/register.h"
#include "course/score.h"
#include "course/titulo.h"

namespace lumira {

// Instruction panel, tester screen, result panel and certificate.
void registerProgressComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Titulo>("Titulo")
      .method("ClicouVai", &Titulo::ClicouVai)
      .method("ClicouCancela", &Titulo::ClicouCancela)
      .method("TrocaIdioma", &Titulo::TrocaIdioma);
  r.add<GameTeste>("GameTeste")
      .method("Clicou", &GameTeste::Clicou)
      .method("Volta", &GameTeste::Volta);
  r.add<Score>("Score")
      .method("BOk", &Score::BOk)
      .method("BVoo", &Score::BVoo)
      .method("TentaDeNovo", &Score::TentaDeNovo);
  // Only the public actions are listed: the save routine is private and is started through Salve,
  // which makes the folder first.
  r.add<Print>("Print")
      .method("Salve", &Print::Salve)
      .method("voltaSave", &Print::voltaSave)
      .method("Volta", &Print::Volta);
}

}  // namespace lumira
