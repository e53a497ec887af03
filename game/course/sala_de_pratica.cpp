#include "course/sala_de_pratica.h"

#include <algorithm>

#include "core/engine.h"
#include "course/score.h"
#include "shell/estaticos.h"
#include "ui/grid_layout.h"
#include "ui/rect_transform.h"

namespace lumira {

void SalaDePratica::reflect(eng::Reflector& r) { required(r, "Entradas", Entradas); }

void SalaDePratica::onStart() {
  const eng::ObjectFactory* f = engine().factory();
  for (auto& e : Entradas->children()) e->setActive(f && f->hasScene(e->name()));
  ajustaGrade();
}

void SalaDePratica::ajustaGrade() {
  if (auto* grade = Entradas->get<eng::ui::GridLayoutGroup>()) {
    const bool poucas = entradasVisiveis() <= POUCAS_ENTRADAS;
    grade->cellSize = poucas ? eng::Vec2(260, 200) : eng::Vec2(190, 150);
    grade->spacing = poucas ? eng::Vec2(28, 28) : eng::Vec2(16, 16);
    grade->constraintCount = poucas ? 4 : 6;
    // The grid is as big as its rows and columns, so its AspectFit shrinks it into the room
    // below the title when the rows would run past the window's bottom (19 entries in a
    // 16:9 window).
    const int colunas = grade->constraintCount;
    const int linhas = (std::max(entradasVisiveis(), 1) + colunas - 1) / colunas;
    if (auto* rt = Entradas->get<eng::ui::RectTransform>())
      rt->sizeDelta = {colunas * grade->cellSize.x + (colunas - 1) * grade->spacing.x,
                       linhas * grade->cellSize.y + (linhas - 1) * grade->spacing.y};
  }
}

int SalaDePratica::entradasVisiveis() const {
  int n = 0;
  for (auto& e : Entradas->children()) n += e->activeSelf();
  return n;
}

void SalaDePratica::Abre(const std::string& cena) {
  startRoutine(Resultado::abre(cena, Resultado::Destino::Pratica));
}

void SalaDePratica::Volta() { startRoutine(Estaticos::CARREGA_CENA("Principal")); }

}  // namespace lumira
