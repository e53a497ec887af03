/*
 * Shows the badge that fits the verdict, slides it up and down with tweens, and then destroys the
 * object that carries the mark. The timing comes from the waits in anima, not from the tweens, so
 * the mark goes away even when desliza could not start one.
 */
#include "exercises/common/marca.h"

#include "core/engine.h"
#include "tween/tween_system.h"
#include "ui/rect_transform.h"

namespace lumira {

void MarcaDeResposta::reflect(eng::Reflector& r) {
  required(r, "Certo", Certo);
  required(r, "Errado", Errado);
}

void MarcaDeResposta::mostra(bool certo) {
  Certo->setActive(certo);
  Errado->setActive(!certo);
  startRoutine(anima(certo ? Certo : Errado));
}

namespace {
// Moves the badge's foot from de to para (canvas units above the screen's foot).
std::shared_ptr<eng::tween::Tween> desliza(eng::Engine& e, eng::GameObject& selo, float de,
                                           float para, float segundos, eng::tween::Ease ease) {
  auto* tweens = eng::tween::TweenSystem::of(e);
  auto* rt = selo.get<eng::ui::RectTransform>();
  if (!tweens || !rt) return nullptr;
  rt->anchoredPosition.y = de;
  // The tween may outlive the badge, so its callback goes through a handle and does nothing once
  // the rect is gone.
  eng::Handle<eng::ui::RectTransform> h = rt;
  auto t = tweens->value(&selo, de, para, segundos, [h](float y) {
    if (auto* r = h.get()) r->anchoredPosition.y = y;
  });
  t->setEase(ease);
  return t;
}
}  // namespace

eng::Routine MarcaDeResposta::anima(eng::Handle<eng::GameObject> selo) {
  constexpr float kFora = -80, kDentro = 6;
  if (auto* s = selo.get())
    desliza(engine(), *s, kFora, kDentro, SUBIDA, eng::tween::Ease::OutBack);
  // Counted from the start of the rise: 1.1 s less 0.18 s leaves 0.92 s at rest, and the whole
  // mark lasts 1.3 s.
  co_await eng::WaitSeconds{VISIVEL};
  if (auto* s = selo.get())
    desliza(engine(), *s, kDentro, kFora, DESCIDA, eng::tween::Ease::InQuad);
  co_await eng::WaitSeconds{DESCIDA};
  engine().destroy(objectPtr());
}

}  // namespace lumira
