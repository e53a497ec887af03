/*
 * Builds tweens of UI properties and runs the animation records of screen objects. tweenOf makes
 * the tweens of anchored position, alpha, fill and text; scale, local slide and turn go straight
 * to the tween service. A routine applies its start value, waits, finds the target again and hands
 * the motion to a tween. fun_fill differs: it steps the value itself, and onEnable does not start
 * it. Without a tween service the helpers return nullptr, so check a result before setting its
 * easing.
 */
#include "shell/kro_tween.h"

#include <cmath>

#include "audio/audio_source.h"
#include "core/engine.h"
#include "core/log.h"
#include "ui/panel.h"
#include "ui/utf8.h"

namespace lumira {

namespace kro {

eng::tween::TweenSystem* tweens() {
  eng::Engine* e = eng::Engine::currentPtr();
  return e ? eng::tween::TweenSystem::of(*e) : nullptr;
}

namespace {

// A tween of one component's property that reads and writes it only while the component
// is there (a component can go before its object does, which stops the tween).
template <class C, class Read, class Write>
TweenPtr tweenOf(C* c, float duration, std::vector<float> to, Read read, Write write) {
  auto* t = tweens();
  if (!t || !c) return nullptr;
  eng::Handle<C> h = c;
  // The list to holds as many numbers as write reads from v: two for a position, one for alpha,
  // fill or letter count. The lambdas run later, so they keep a handle, not the pointer c.
  return t->to(
      c->objectPtr(), duration, std::move(to),
      [h, read] {
        C* alive = h.get();
        return alive ? read(*alive) : std::vector<float>{};
      },
      [h, write](const float* v) {
        if (C* alive = h.get()) write(*alive, v);
      });
}

}  // namespace

TweenPtr moveAnchored(eng::ui::RectTransform* rect, eng::Vec2 to, float duration) {
  return tweenOf(
      rect, duration, {to.x, to.y},
      [](eng::ui::RectTransform& r) {
        return std::vector<float>{r.anchoredPosition.x, r.anchoredPosition.y};
      },
      [](eng::ui::RectTransform& r, const float* v) {
        r.anchoredPosition = {v[0], v[1]};
      });
}

void setAlpha(eng::ui::Graphic* graphic, float alpha) {
  if (graphic) graphic->color.a = alpha;
}

TweenPtr fade(eng::ui::Graphic* graphic, float alpha, float duration) {
  return tweenOf(
      graphic, duration, {alpha}, [](eng::ui::Graphic& g) { return std::vector<float>{g.color.a}; },
      [](eng::ui::Graphic& g, const float* v) { g.color.a = v[0]; });
}

TweenPtr fill(eng::ui::Image* image, float to, float duration) {
  return tweenOf(
      image, duration, {to}, [](eng::ui::Image& i) { return std::vector<float>{i.fillAmount}; },
      [](eng::ui::Image& i, const float* v) { i.fillAmount = v[0]; });
}

TweenPtr typeText(eng::ui::Text* label, std::string text, float duration) {
  // Counts code points, not bytes: "Olá" is 3 letters though 4 bytes in UTF-8, so the tween runs
  // from 0 to 3.
  const float letters = float(eng::ui::utf8::count(text));
  return tweenOf(
      label, duration, {letters}, [](eng::ui::Text&) { return std::vector<float>{0}; },
      [text](eng::ui::Text& l, const float* v) {
        // At 2.5 of 3 letters floor shows 2; the added 0.0001 keeps a value such as 2.99999 from
        // losing its last letter to rounding.
        l.text = eng::ui::utf8::slice(text, 0, size_t(std::floor(v[0] + 1e-4f)));
      });
}

eng::ui::Graphic* opacityGraphic(eng::GameObject& obj, bool raw) {
  // With raw there is no fallback: an object without a RawImage gives nullptr, even if it has an
  // Image.
  if (raw) return obj.get<eng::ui::RawImage>();
  if (auto* i = obj.get<eng::ui::Image>()) return i;
  if (auto* p = obj.get<eng::ui::Panel>()) return p;
  return obj.get<eng::ui::Text>();
}

void easeField(eng::Reflector& r, const char* name, eng::tween::Ease& e) {
  // Starts from the current name, so a reflector that leaves the text alone gives the same easing
  // back.
  std::string text = eng::tween::easeName(e);
  r.visit(name, text);
  if (auto parsed = eng::tween::easeFromName(text))
    e = *parsed;
  else
    eng::log::warn("unknown easing \"" + text + "\"; keeping " + eng::tween::easeName(e));
}

}  // namespace kro

// ---- settings records ----

void AnimacaoDeTela::Escala::reflect(eng::Reflector& r) {
  // Rotacao is an alias of Escala, so a field added here appears in the rotation record too.
  field(r, "ativo", ativo);
  field(r, "doEstadoAtual", doEstadoAtual);
  field(r, "inicio", inicio);
  field(r, "destino", destino);
  field(r, "tempo", tempo);
  field(r, "espera", espera);
  kro::easeField(r, "tipo", tipo);
}

// Leaves out eRect, which reflectRecords adds when withERect is set.
void AnimacaoDeTela::Posicao::reflect(eng::Reflector& r) {
  field(r, "ativo", ativo);
  field(r, "doEstadoAtual", doEstadoAtual);
  field(r, "inicio", inicio);
  field(r, "destino", destino);
  field(r, "tempo", tempo);
  field(r, "espera", espera);
  kro::easeField(r, "tipo", tipo);
}

void AnimacaoDeTela::Alphapublic::reflect(eng::Reflector& r) {
  field(r, "ativo", ativo);
  field(r, "doEstadoAtual", doEstadoAtual);
  field(r, "inicio", inicio);
  field(r, "destino", destino);
  field(r, "tempo", tempo);
  field(r, "espera", espera);
  field(r, "imagemRaw", imagemRaw);
}

void AnimacaoDeTela::Fill::reflect(eng::Reflector& r) {
  field(r, "ativo", ativo);
  field(r, "doEstadoAtual", doEstadoAtual);
  field(r, "inicio", inicio);
  field(r, "destino", destino);
  field(r, "tempo", tempo);
  field(r, "espera", espera);
}

void AnimacaoDeTela::reflectRecords(eng::Reflector& r, bool withERect) {
  field(r, "go", go);
  field(r, "escala", escala);
  // Opened by hand instead of through field, so that eRect lands inside the same record as the
  // other slide settings.
  if (r.beginRecord("posicao")) {
    posicao.reflect(r);
    if (withERect) field(r, "eRect", posicao.eRect);
    r.endRecord();
  }
  field(r, "rotacao", rotacao);
  field(r, "varAlpha", varAlpha);
  field(r, "preencherFill", preencherFill);
}

// ---- the animations ----

void AnimacaoDeTela::onEnable() {
  // An unset target becomes the component's own object; this comes first because the routines end
  // at once without go.
  if (!go) go = objectPtr();
  if (escala.ativo) startRoutine(fun_escala());
  if (posicao.ativo) startRoutine(fun_posicao());
  if (rotacao.ativo) startRoutine(fun_rotacao());
  if (varAlpha.ativo) startRoutine(fun_alpha(false));
}

// Coming back runs everything again from the start settings, not on top of the old run.
void AnimacaoDeTela::onDisable() { stopAllRoutines(); }

// The routines read go after each wait: it may have been destroyed meanwhile.
eng::Routine AnimacaoDeTela::fun_escala() {
  if (!go) co_return;
  // Set before the wait, so the object holds its start scale during espera.
  if (!escala.doEstadoAtual) go->localScale = escala.inicio;
  co_await eng::WaitSeconds{escala.espera};
  eng::GameObject* g = go.get();
  if (!g) co_return;
  // Called after the wait, so the sound starts with the growth and not at activation.
  scaleStarts();
  if (auto* t = kro::tweens()) t->scaleLocal(g, escala.destino, escala.tempo)->setEase(escala.tipo);
}

eng::Routine AnimacaoDeTela::fun_posicao() {
  const bool onRect = slideOnRect();
  // Runs once unless loopSlide returns true. Rounds are spaced by espera alone: the loop does not
  // wait for the tween's tempo.
  do {
    eng::GameObject* g = go.get();
    if (!g) co_return;
    auto* rect = g->get<eng::ui::RectTransform>();
    if (onRect && !rect) co_return;
    if (!posicao.doEstadoAtual) {
      if (onRect)
        rect->anchoredPosition = {posicao.inicio.x, posicao.inicio.y};
      else
        g->localPosition = posicao.inicio;
    }
    co_await eng::WaitSeconds{posicao.espera};
    g = go.get();
    if (!g) co_return;
    kro::TweenPtr tween;
    if (onRect) {
      // The rectangle may have been swapped while waiting: look it up again.
      tween = kro::moveAnchored(g->get<eng::ui::RectTransform>(),
                                {posicao.destino.x, posicao.destino.y}, posicao.tempo);
    } else if (auto* t = kro::tweens()) {
      tween = t->moveLocal(g, posicao.destino, posicao.tempo);
    }
    if (tween) tween->setEase(posicao.tipo);
  } while (loopSlide());
}

eng::Routine AnimacaoDeTela::fun_rotacao() {
  if (!go) co_return;
  if (!rotacao.doEstadoAtual) go->setRotation(eng::eulerDegrees(rotacao.inicio));
  co_await eng::WaitSeconds{rotacao.espera};
  eng::GameObject* g = go.get();
  if (!g) co_return;
  if (auto* t = kro::tweens())
    t->rotateWorld(g, rotacao.destino, rotacao.tempo)->setEase(rotacao.tipo);
}

eng::Routine AnimacaoDeTela::fun_alpha(bool ocultarObj) {
  if (!go) co_return;
  // Read once, so the start value and the fade use the same kind of graphic even if the setting
  // changes during the wait.
  const bool raw = varAlpha.imagemRaw;
  if (!kro::opacityGraphic(*go, raw)) co_return;
  if (!varAlpha.doEstadoAtual) kro::setAlpha(kro::opacityGraphic(*go, raw), varAlpha.inicio);
  co_await eng::WaitSeconds{varAlpha.espera};
  eng::GameObject* g = go.get();
  if (!g) co_return;
  g->setActive(true);
  kro::fade(kro::opacityGraphic(*g, raw), varAlpha.destino, varAlpha.tempo);
  if (!ocultarObj) co_return;
  // Waits as long as the fade lasts, so the object is hidden after it.
  co_await eng::WaitSeconds{varAlpha.tempo};
  // Hiding our own object ends this routine with it; nothing follows.
  if ((g = go.get())) g->setActive(false);
}

eng::Routine AnimacaoDeTela::fun_fill() {
  if (!go) co_return;
  if (!go->get<eng::ui::Image>()) co_return;
  if (!preencherFill.doEstadoAtual) go->get<eng::ui::Image>()->fillAmount = preencherFill.inicio;
  co_await eng::WaitSeconds{preencherFill.espera};
  const float tempo = preencherFill.tempo;
  // A step of 0 would never get anywhere and never end.
  if (!(tempo > 0)) co_return;
  const float r = 1 / tempo;
  // With tempo 0.4, r is 2.5, so contador 0, 1 and 2 pass: three steps of 0.4, each after 0.004 s,
  // add 1.2 in all. They add to the fill the image already has, so the end value depends on the
  // start.
  for (int contador = 0; r > float(contador); ++contador) {
    co_await eng::WaitSeconds{tempo / 100};
    eng::GameObject* g = go.get();
    auto* image = g ? g->get<eng::ui::Image>() : nullptr;
    if (!image) co_return;
    image->fillAmount += tempo;
  }
}

// ---- KroTween ----

void KroTween::reflect(eng::Reflector& r) {
  reflectRecords(r, true);
  field(r, "SomQuandoInicia", SomQuandoInicia);
  field(r, "Loop", Loop);
}

void KroTween::scaleStarts() {
  if (SomQuandoInicia.empty()) return;
  // Looks on the component's own object, not on go, and plays nothing without an AudioSource.
  if (auto* source = object().get<eng::audio::AudioSource>()) source->playOneShot(SomQuandoInicia);
}

}  // namespace lumira
