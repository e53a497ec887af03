#include "exercises/drag/arrastos.h"

#include "shell/randomizar.h"
#include "ui/rect_transform.h"

namespace lumira {

namespace {
template <class F>
void percorre(const eng::GameObject& o, const F& f) {
  f(o);
  for (const auto& c : o.children()) percorre(*c, f);
}
}  // namespace

std::vector<eng::GameObject*> comTag(const eng::GameObject& raiz, std::string_view tag) {
  std::vector<eng::GameObject*> out;
  percorre(raiz, [&](const eng::GameObject& o) {
    if (o.tag() == tag) out.push_back(const_cast<eng::GameObject*>(&o));
  });
  return out;
}

std::vector<eng::GameObject*> comNomeQueContem(const eng::GameObject& raiz,
                                               std::string_view parte) {
  std::vector<eng::GameObject*> out;
  percorre(raiz, [&](const eng::GameObject& o) {
    if (o.name().find(parte) != std::string::npos) out.push_back(const_cast<eng::GameObject*>(&o));
  });
  return out;
}

void toca(const eng::Handle<eng::audio::AudioSource>& fonte, const eng::ClipRef& clip) {
  eng::audio::AudioSource* f = fonte.get();
  if (!f || clip.empty()) return;
  f->clip = clip;
  f->volume = 1;
  f->loop = false;
  f->play();
}

void trocaLugares(const std::vector<eng::Handle<eng::GameObject>>& objetos) {
  // A turn not shown yet has no layout, so its world positions are unknown; its anchored
  // positions are what the layout will place.
  std::vector<eng::ui::RectTransform*> rects;
  for (const auto& o : objetos)
    if (auto* r = o ? o->get<eng::ui::RectTransform>() : nullptr) rects.push_back(r);
  if (rects.size() != objetos.size()) {
    std::vector<eng::Handle<eng::GameObject>> copia = objetos;
    Randomizar::randomizaGO(copia);
    return;
  }
  std::vector<eng::Vec2> lugares;
  for (auto* r : rects) lugares.push_back(r->anchoredPosition);
  Randomizar::embaralha(lugares);
  for (size_t i = 0; i < rects.size(); ++i) rects[i]->anchoredPosition = lugares[i];
}

}  // namespace lumira
