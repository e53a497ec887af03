#include "core/registry.h"
#include "exercises/choice/jogos_de_clique.h"
#include "exercises/common/barra_fixa.h"
#include "exercises/register.h"

namespace lumira {

void registerExerciseComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<BarraFixa>("BarraFixa").method("Clicou", &BarraFixa::Clicou);
  registerClickGames();
}

}  // namespace lumira
