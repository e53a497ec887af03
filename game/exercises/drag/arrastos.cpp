/*
 * Supplies the steps that drag games share: searching a turn's object tree, checking its list of
 * drops, and reading, setting or shuffling places. Places are anchored positions where an object
 * has a RectTransform, which lets a turn be arranged before it is laid out. Nothing is kept
 * between calls; the functions work on the objects they are handed.
 */
#include "exercises/drag/arrastos.h"

#include <algorithm>
#include <set>

#include "exercises/common/verificacao.h"
#include "physics2d/shape.h"
#include "shell/randomizar.h"
#include "ui/drop_target.h"
#include "ui/rect_transform.h"

namespace lumira {

namespace {
// Visits a parent before its children, and the root itself first.
template <class F>
void percorre(const eng::GameObject& o, const F& f) {
  f(o);
  for (const auto& c : o.children()) percorre(*c, f);
}
}  // namespace

// The root can be among the results, and an empty parte matches every object. The pointers allow
// changes even though raiz is const.
std::vector<eng::GameObject*> comNomeQueContem(const eng::GameObject& raiz,
                                               std::string_view parte) {
  std::vector<eng::GameObject*> out;
  percorre(raiz, [&](const eng::GameObject& o) {
    if (o.name().find(parte) != std::string::npos) out.push_back(const_cast<eng::GameObject*>(&o));
  });
  return out;
}

void exigeArrastos(VerificacaoDeCena& v, const eng::Component& c, const eng::GameObject& turno,
                   const std::vector<Resposta>& pares) {
  const std::string t = "turn " + turno.path();
  const auto certas = std::count_if(pares.begin(), pares.end(), [](auto& r) { return r.certa; });
  if (certas != 1)
    v.problema(c, t + " has " + std::to_string(certas) + " right drops; a turn has exactly one");
  if (pares.size() < 2)
    v.problema(c, t + " has " + std::to_string(pares.size()) + " drops; a turn has at least two");
  // Pieces and targets recur across the pairs; the set lets each be checked at its first
  // appearance only, so one fault gives one message.
  std::set<const eng::GameObject*> vistos;
  for (const Resposta& r : pares) {
    if (vistos.insert(r.controle.get()).second && !r.controle->get<eng::physics2d::BoxShape2D>())
      v.problema(c, "piece " + r.controle->path() + " has no trigger area");
    if (vistos.insert(r.alvo.get()).second) {
      if (!r.alvo->get<eng::physics2d::BoxShape2D>())
        v.problema(c, "target " + r.alvo->path() + " has no trigger area");
      if (!r.alvo->get<eng::ui::DropTarget>())
        v.problema(c, "target " + r.alvo->path() +
                          " has no DropTarget: a click or the keyboard could not drop on it");
    }
  }
}

eng::Vec3 lugar(const eng::GameObject& o) {
  if (auto* r = o.get<eng::ui::RectTransform>()) return {r->anchoredPosition, 0};
  return o.localPosition;
}

void poeEm(eng::GameObject& o, eng::Vec3 p) {
  if (auto* r = o.get<eng::ui::RectTransform>())
    r->anchoredPosition = {p.x, p.y};
  else
    o.localPosition = p;
}

void trocaLugares(const std::vector<eng::Handle<eng::GameObject>>& objetos) {
  // A turn not shown yet has no layout, so its world positions are unknown; its anchored
  // positions are what the layout will place.
  std::vector<eng::ui::RectTransform*> rects;
  for (const auto& o : objetos)
    if (auto* r = o ? o->get<eng::ui::RectTransform>() : nullptr) rects.push_back(r);
  // A null handle or an object without a RectTransform makes the counts differ, and then the whole
  // group takes the world-position path. The copy leaves the caller's list as it was.
  if (rects.size() != objetos.size()) {
    std::vector<eng::Handle<eng::GameObject>> copia = objetos;
    Randomizar::randomizaGO(copia);
    return;
  }
  // All places are read before one is written, otherwise a piece could receive a place already
  // overwritten. Places are shuffled, not the list, so index i still means the same object; a
  // shuffle may also leave everything where it was.
  std::vector<eng::Vec2> lugares;
  for (auto* r : rects) lugares.push_back(r->anchoredPosition);
  Randomizar::embaralha(lugares);
  for (size_t i = 0; i < rects.size(); ++i) rects[i]->anchoredPosition = lugares[i];
}

}  // namespace lumira
