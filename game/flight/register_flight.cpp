#include "core/registry.h"
#include "flight/escolha_aviao.h"
#include "flight/modelos.h"
#include "flight/rotating_script.h"
#include "flight/register.h"

namespace lumira {

void registerFlightComponents() {
  auto& r = eng::ComponentRegistry::instance();
  r.add<EscolhaAviao>("EscolhaAviao")
      .method("troca", &EscolhaAviao::troca)
      .method("VaiGame", &EscolhaAviao::VaiGame)
      .method("Volta", &EscolhaAviao::Volta);
  r.add<RotatingScript>("RotatingScript");
}

void registerFlightMeshes(eng::Engine& engine) { registraModelosAviao(engine); }

}  // namespace lumira
