/*
 * Registers a group of components under text names, with the member functions that can be reached
 * by name, and resets the state that exercise results share. The names are plain strings beside
 * the member pointers, so renaming a C++ member does not change the name it is registered under.
 */
#include "core/registry.h"
#include "course/animacao_final.h"
#include "course/config.h"
#include "course/creditos.h"
#include "course/cruza_ceu.h"
#include "course/destroy_condicional.h"
#include "course/help.h"
#include "course/lista_creditos.h"
#include "course/register.h"
#include "course/score.h"

namespace lumira {

// Settings, help, credits and the closing animation.
void registerCourseComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<Config>("Config")
      .method("Fecha", &Config::Fecha)
      .method("ClicouAvaliar", &Config::ClicouAvaliar)
      .method("ClicouSom", &Config::ClicouSom)
      .method("ClicouLogout", &Config::ClicouLogout)
      .method("clicouSm", &Config::clicouSm)
      .method("ClicouNao", &Config::ClicouNao);
  r.add<Help>("Help")
      .method("ClicouHelp", &Help::ClicouHelp)
      .method("ClicouTroca", &Help::ClicouTroca)
      .method("ClicouVolta", &Help::ClicouVolta)
      .method("TrocaIdioma", &Help::TrocaIdioma);
  r.add<Creditos>("Creditos").method("Fecha", &Creditos::Fecha);
  r.add<CreditosImg>("CreditosImg");
  r.add<ListaCreditos>("ListaCreditos")
      .method("Proxima", &ListaCreditos::Proxima)
      .method("Anterior", &ListaCreditos::Anterior);
  r.add<AnimacaoFinal>("AnimacaoFinal").method("Voltar", &AnimacaoFinal::Voltar);
  r.add<DestroyPorPlataforma>("DestroyPorPlataforma");
  r.add<DestroySem3d>("DestroySem3d");
  r.add<CruzaCeu>("CruzaCeu");
}

// Both values are static and outlive a scene, so the last result's destination or failed save
// would otherwise carry over. Afterwards results go to the course and the result panel has no
// failed save to report.
void resetCourseStatics() {
  ResultadoGravado = true;
  Resultado::reset();
}

}  // namespace lumira
