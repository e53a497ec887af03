/*
 * Moves draggable pieces with the pointer and turns a release over a target into a call of solta,
 * in two ways. In the first, the release puts the piece back and arms soltou_, and the trigger
 * exit this causes is judged by comparing names. In the second, trigger events keep the list
 * sobre_ current, and the release takes its nearest active entry. The deriving class decides what
 * a drop means.
 */
#include "exercises/common/arrasto.h"

#include <algorithm>

#include "core/object.h"
#include "ui/query.h"

namespace lumira {

void PecaEsquemaA::reflect(eng::Reflector& r) {
  field(r, "PosicaoInicial", PosicaoInicial);
  field(r, "arrasta", arrasta);
}

void PecaEsquemaA::InicioDrag() {
  object().setAsLastSibling();
  PosicaoInicial = object().position();
}

void PecaEsquemaA::arrastando(eng::Vec2 ponteiro) {
  eng::ui::moveToScreenPoint(object(), ponteiro);
  arrasta = true;
}

void PecaEsquemaA::FimDrag() {
  arrasta = false;
  voltaAoInicio();
  soltou_ = true;
  startRoutine(esqueceSoltura());
}

eng::Routine PecaEsquemaA::esqueceSoltura() {
  // The spring-back's exit comes at the next fixed step; a few frames cover it.
  for (int i = 0; i < 3; ++i) co_await eng::NextFrame{};
  // From here on an exit counts as layout movement, not as a drop.
  soltou_ = false;
}

void PecaEsquemaA::voltaAoInicio() { object().setPosition(PosicaoInicial); }

void PecaEsquemaA::onTriggerExit(const eng::physics2d::TriggerEvent& e) {
  if (arrasta || !soltou_ || !e.other || e.other->tag() != tagDoAlvo()) return;
  // Cleared before judging, so a piece that leaves two areas at once is judged against one target.
  soltou_ = false;
  solta(*e.other, e.other->name() == object().name());
}

void PecaEsquemaB::reflect(eng::Reflector& r) {
  field(r, "podeArrastar", podeArrastar);
  field(r, "posicaoInicial", posicaoInicial);
}

void PecaEsquemaB::onStart() { posicaoInicial = object().position(); }

void PecaEsquemaB::onBeginDrag(const eng::ui::PointerEvent&) {
  if (lembraNoInicioDoArrasto()) posicaoInicial = object().position();
  if (podeArrastar) object().setAsLastSibling();
}

void PecaEsquemaB::onDrag(const eng::ui::PointerEvent& e) {
  if (podeArrastar) eng::ui::moveToScreenPoint(object(), e.position);
}

void PecaEsquemaB::onEndDrag(const eng::ui::PointerEvent&) {
  if (!podeArrastar) return;
  if (eng::GameObject* alvo = alvoLembrado()) solta(*alvo);
}

void PecaEsquemaB::onTriggerEnter(const eng::physics2d::TriggerEvent& e) {
  if (!e.other || !ehAlvo(*e.other)) return;
  // Stay events come through here too, so without this check a target would be added again and
  // again.
  if (std::none_of(sobre_.begin(), sobre_.end(), [&](const auto& h) { return h.get() == e.other; }))
    sobre_.emplace_back(e.other);
}

void PecaEsquemaB::onTriggerExit(const eng::physics2d::TriggerEvent& e) {
  std::erase_if(sobre_, [&](const auto& h) { return !h || h.get() == e.other; });
}

eng::GameObject* PecaEsquemaB::alvoLembrado() const {
  eng::GameObject* melhor = nullptr;
  float menor = 0;
  const eng::Vec2 aqui = eng::ui::screenCenter(object());
  for (const auto& h : sobre_) {
    eng::GameObject* o = h.get();
    // An inactive target is passed over but stays in the list, so it counts again once
    // reactivated.
    if (!o || !o->activeInHierarchy()) continue;
    const eng::Vec2 d = eng::ui::screenCenter(*o) - aqui;
    // Squared distance is enough to compare: offsets (3, 4) and (6, 0) give 25 and 36, so the
    // first wins.
    const float dist = d.x * d.x + d.y * d.y;
    if (!melhor || dist < menor) {
      melhor = o;
      menor = dist;
    }
  }
  return melhor;
}

void PecaEsquemaB::voltaAoInicio() { object().setPosition(posicaoInicial); }

void PecaEsquemaB::colocaNoAlvo(eng::GameObject& alvo) { object().setPosition(alvo.position()); }

}  // namespace lumira
