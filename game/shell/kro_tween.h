#pragma once
// Screen animations: the app's tweens of UI properties, and the KroTween component that
// grows, slides, turns and fades a screen object as its editor settings say.
//
// UI tweens (each belongs to the component's object: destroying it stops them):
//
//   kro::moveAnchored(rect, {0, -200}, 0.5f)->setEase(eng::tween::Ease::OutBack);
//   kro::fade(image, 0, 0.3f);                 // Image, RawImage, Text, Panel
//   kro::fill(image, 1, 2);                    // the image's fill amount
//   co_await eng::until(kro::typeText(label, "Hello!", 1));  // letter by letter
//
// KroTween starts its animations each time it becomes active: the scale, slide, turn
// and fade records with `ativo` set, each as its own routine, in parallel. Every record
// starts from the object's current state (`doEstadoAtual`, the default) or jumps to
// `inicio` at activation, waits `espera` seconds, then tweens to `destino` over `tempo`
// seconds with the easing `tipo` (an easing name in scene files, see tween/ease.h).
// Deactivating the object stops its routines; tweens already running finish.
#include <memory>
#include <string>

#include "core/component.h"
#include "core/reflect.h"
#include "tween/tween_system.h"
#include "ui/graphic.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace lumira {

namespace kro {

using TweenPtr = std::shared_ptr<eng::tween::Tween>;

// The running engine's tween service (nullptr when it has none).
eng::tween::TweenSystem* tweens();

// The anchored position of a screen rectangle.
TweenPtr moveAnchored(eng::ui::RectTransform* rect, eng::Vec2 to, float duration);
// The opacity (colour alpha) of any UI graphic.
TweenPtr fade(eng::ui::Graphic* graphic, float alpha, float duration);
void setAlpha(eng::ui::Graphic* graphic, float alpha);
// The fill amount of an image.
TweenPtr fill(eng::ui::Image* image, float to, float duration);
// Reveals text one character (code point) at a time, from none to all of it.
TweenPtr typeText(eng::ui::Text* label, std::string text, float duration);

// The graphic whose opacity stands for an object's: its RawImage when raw, else its
// Image, Panel or Text, in that order; nullptr when it has none.
eng::ui::Graphic* opacityGraphic(eng::GameObject& obj, bool raw);

// Reads an easing by name from a scene file (unknown names keep the current one and
// are reported).
void easeField(eng::Reflector& r, const char* name, eng::tween::Ease& e);

}  // namespace kro

// What KroTween and Animacoes share: the settings records and the animation routines.
class AnimacaoDeTela : public eng::Component {
 public:
  struct Escala {
    bool ativo = false;
    bool doEstadoAtual = true;
    eng::Vec3 inicio{0, 0, 0};
    eng::Vec3 destino{0, 0, 0};
    float tempo = 0;
    float espera = 0;
    eng::tween::Ease tipo = eng::tween::Ease::Linear;
    void reflect(eng::Reflector& r);
  };
  struct Posicao {
    bool ativo = false;
    bool doEstadoAtual = true;
    eng::Vec3 inicio{0, 0, 0};
    eng::Vec3 destino{0, 0, 0};
    float tempo = 0;
    float espera = 0;
    eng::tween::Ease tipo = eng::tween::Ease::Linear;
    // Slide the rectangle's anchored position (x, y) instead of the local position
    // (KroTween only).
    bool eRect = false;
    void reflect(eng::Reflector& r);
  };
  using Rotacao = Escala;  // same fields; angles in degrees
  struct Alphapublic {
    bool ativo = false;
    bool doEstadoAtual = true;
    float inicio = 0;
    float destino = 0;
    float tempo = 0;
    float espera = 0;
    bool imagemRaw = false;
    void reflect(eng::Reflector& r);
  };
  struct Fill {
    bool ativo = false;
    bool doEstadoAtual = true;
    float inicio = 0;
    float destino = 0;  // unused: the fill grows by steps of tempo up to 1
    float tempo = 0;
    float espera = 0;
    void reflect(eng::Reflector& r);
  };

  eng::Handle<eng::GameObject> go;
  Escala escala;
  Posicao posicao;
  Rotacao rotacao;
  Alphapublic varAlpha;
  Fill preencherFill;

  eng::Routine fun_escala();
  eng::Routine fun_posicao();
  eng::Routine fun_rotacao();
  // ocultarObj: hide go once the fade is over.
  eng::Routine fun_alpha(bool ocultarObj);
  // Grows the image's fill amount by steps of tempo, one step each tempo / 100 s, until
  // it has taken ceil(1 / tempo) steps (a last step may pass 1).
  eng::Routine fun_fill();

  // The same routines for button bindings.
  void comecaEscala() { startRoutine(fun_escala()); }
  void comecaPosicao() { startRoutine(fun_posicao()); }
  void comecaRotacao() { startRoutine(fun_rotacao()); }
  void comecaAlpha(bool ocultarObj) { startRoutine(fun_alpha(ocultarObj)); }
  void comecaFill() { startRoutine(fun_fill()); }

 protected:
  // withERect: the slide record has the eRect switch.
  void reflectRecords(eng::Reflector& r, bool withERect);
  void onEnable() override;
  void onDisable() override;

  // What tells the two apart.
  virtual bool slideOnRect() const = 0;
  virtual bool loopSlide() const { return false; }
  virtual void scaleStarts() {}
};

class KroTween : public AnimacaoDeTela {
 public:
  eng::ClipRef SomQuandoInicia;  // played on this object's AudioSource as the scale starts
  bool Loop = false;             // repeat the slide

  void reflect(eng::Reflector& r) override;

 protected:
  bool slideOnRect() const override { return posicao.eRect; }
  bool loopSlide() const override { return Loop; }
  void scaleStarts() override;
};

}  // namespace lumira
