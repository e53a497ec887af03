#pragma once
// Small steps the drag games share: looking through a turn for its pieces and targets,
// and their places in the interface. (A clip started without waiting for it: toca,
// exercicio.h.)
#include <string_view>
#include <vector>

#include "audio/audio_source.h"
#include "core/handle.h"
#include "exercises/common/arrasto.h"
#include "exercises/common/exercicio.h"
#include "core/object.h"
#include "ui/query.h"

namespace lumira {

class VerificacaoDeCena;

// Objects under raiz whose name contains parte, depth first (inactive ones included).
std::vector<eng::GameObject*> comNomeQueContem(const eng::GameObject& raiz, std::string_view parte);

// scene-lint for a turn of drag answers (pares: every piece onto every target): at least
// two, exactly one right, every piece with a trigger area, every target with a trigger
// area and a DropTarget (without one a click or the keyboard could not drop on it).
void exigeArrastos(VerificacaoDeCena& v, const eng::Component& c, const eng::GameObject& turno,
                   const std::vector<Resposta>& pares);

// An object's place in the interface: its anchored position (known before any layout, so
// a turn can be set up before it is first drawn); without a RectTransform, its local
// position.
eng::Vec3 lugar(const eng::GameObject& o);
void poeEm(eng::GameObject& o, eng::Vec3 p);

// The interface places (anchored positions) of objects, exchanged at random among them;
// objects without a RectTransform exchange world positions.
void trocaLugares(const std::vector<eng::Handle<eng::GameObject>>& objetos);

// A scheme B piece of an interface turn: a turn not shown yet has no layout, so the start
// place is taken at the first drag begin (where the piece then rests), not at the start.
class PecaDeTurno : public PecaEsquemaB {
 public:
  void onBeginDrag(const eng::ui::PointerEvent& e) override {
    PecaEsquemaB::onBeginDrag(e);
    lembrada_ = true;
  }

 protected:
  void onStart() override {}
  bool lembraNoInicioDoArrasto() const override { return !lembrada_; }

 private:
  bool lembrada_ = false;
};

}  // namespace lumira
