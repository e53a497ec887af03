#include "exercises/common/barra_fixa.h"

#include "core/engine.h"
#include "course/score.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"

namespace lumira {

void BarraFixa::reflect(eng::Reflector& r) { field(r, "TituloPrefab", TituloPrefab); }

void BarraFixa::Clicou(int onde) {
  if (onde == 2) {
    engine().instantiate(TituloPrefab, {0, 0, 0});
  } else if (onde == 1) {
    // The box may outlive this bar; its answer must not reach a destroyed one.
    std::weak_ptr<eng::Component> eu = weak_from_this();
    Dialogo::EVENTO_SIM = std::make_shared<eng::Event>();
    Dialogo::EVENTO_SIM->add([eu] {
      if (auto c = eu.lock()) static_cast<BarraFixa&>(*c).sai();
    });
    Dialogo::EVENTO_NAO = std::make_shared<eng::Event>();
    Dialogo::MENSAGEM(Dialogo::DLG_SAI);
  }
}

void BarraFixa::sai() { startRoutine(Estaticos::CARREGA_CENA(Resultado::cenaDeVolta())); }

}  // namespace lumira
