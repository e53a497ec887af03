/*
 * Makes the flight code reachable by name: component classes go into the global registry under
 * type strings, a few of their methods under strings of their own, and the meshes are handed to
 * three builders that register them with the engine. A separate reset clears the static state that
 * the flight classes share, because it outlives the objects of a single scene.
 */
#include "core/registry.h"
#include "flight/aviao.h"
#include "flight/aviao_na_pista.h"
#include "flight/cenario.h"
#include "flight/componentes_voo.h"
#include "flight/controle_desafio.h"
#include "flight/escolha_aviao.h"
#include "flight/modelos.h"
#include "flight/move_aviao.h"
#include "flight/rotating_script.h"
#include "flight/principal_lumira2.h"
#include "flight/raios.h"
#include "flight/sistema_raios.h"
#include "flight/terreno.h"
#include "flight/tuto.h"
#include "flight/register.h"

namespace lumira {

void registerFlightComponents() {
  auto& r = eng::ComponentRegistry::instance();
  // The strings are the lookup keys, so renaming a class or a method in C++ must leave them
  // unchanged.
  r.add<EscolhaAviao>("EscolhaAviao")
      .method("troca", &EscolhaAviao::troca)
      .method("VaiGame", &EscolhaAviao::VaiGame)
      .method("Volta", &EscolhaAviao::Volta);
  r.add<RotatingScript>("RotatingScript");
  r.add<CameraSegue>("CameraSegue");
  r.add<Sensor>("Sensor");
  r.add<groundtrigger>("groundtrigger");
  r.add<TremPouso>("TremPouso");
  r.add<SegueObjeto>("SegueObjeto");
  r.add<direcao>("direcao");
  r.add<game_shark>("game_shark");
  r.add<AviaoNaPista>("AviaoNaPista");
  r.add<Terreno>("Terreno");
  r.add<MoveAviao>("MoveAviao");
  r.add<InfoTouches>("InfoTouches");
  r.add<ControleDesafio>("ControleDesafio").method("Volta", &ControleDesafio::Volta);
  r.add<Tuto>("Tuto")
      .method("Avanca", &Tuto::Avanca)
      .method("volta", &Tuto::volta)
      .method("Fim", &Tuto::Fim)
      .method("Acao", &Tuto::Acao);
  r.add<TutoSeta1>("TutoSeta1");
  r.add<principal_Lumira2>("principal_Lumira2");
  r.add<ComandoQuatroEixos>("ComandoQuatroEixos");
  r.add<SistemaRaios>("SistemaRaios");
}

// Statics survive a change of scene, so without this a new flight would begin with the previous
// one's flags, axes and tower.
void resetFlightStatics() {
  Sensor::reset();
  groundtrigger::reset();
  Aviao::zeraEixos();
  Torre::torre = nullptr;
}

void registerFlightMeshes(eng::Engine& engine) {
  registraModelosAviao(engine);
  registraCenario(engine);
  registraRaios(engine);
}

}  // namespace lumira
