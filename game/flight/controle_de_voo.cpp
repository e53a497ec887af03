/*
 * The common part of a flight controller: it turns the airplane's position, rotation and speed
 * into instrument readings and decides when the flight ends. ControlaAltitude is the per-frame
 * judge; it reads Estaticos::status and ALTITUDE and either ends the flight or starts the ContaAlt
 * routine, which waits and counts down by itself. Both endings set speed to 0 and gameover to 2,
 * then open a message whose OK button calls Restart or Fim, and these load the next scene.
 */
#include "flight/controle_de_voo.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "core/engine.h"
#include "core/object.h"
#include "physics3d/body.h"
#include "shell/dialogo.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "shell/uteis.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace lumira {

namespace {

using Status = Estaticos::Status;

constexpr float GRACA = 20;   // seconds outside the band before the countdown
constexpr int CONTAGEM = 50;  // the countdown's first number
const eng::Vec3 RECOMECO{0, 1.67f, 0};

// The axis must have length 1, as angleAxis does not normalize it.
eng::Quat giro(float graus, eng::Vec3 eixo) { return glm::angleAxis(glm::radians(graus), eixo); }

}  // namespace

void ControleDeVoo::reflect(eng::Reflector& r) {
  field(r, "imgClima", imgClima);
  required(r, "TextoAltimetro", TextoAltimetro);
  required(r, "TextoVelocidade", TextoVelocidade);
  required(r, "txtAtitude", txtAtitude);
  required(r, "TxtTempo", TxtTempo);
  required(r, "PonteiroAltimetro", PonteiroAltimetro);
  required(r, "MarcadorHorizontal", MarcadorHorizontal);
  field(r, "cenaDeFalha", cenaDeFalha);
}

std::string ControleDeVoo::textoAltimetro(float y) {
  if (y <= ALTURA_NO_CHAO) return "000";
  // 45.2 becomes "45" here and "045" on return.
  const std::string a = std::to_string(std::lrint(y));  // halves to even
  return y < 100 ? "0" + a : a;
}

bool ControleDeVoo::taFora(Status s, float y, int alvo) {
  // The limits themselves count as inside: for 500, heights 480 and 520 are fine and 479 is out.
  return s != Status::POUSAR && (y < float(alvo) - 20 || y > float(alvo) + 20);
}

void ControleDeVoo::sorteiaClima() {
  numClimArray = Uteis::RandomizeInt(numClimArray);
  // The weather is the first entry of the reordered list. The index is checked against imgClima
  // below, so with fewer pictures than weathers the icon keeps its old one.
  sortClima = numClimArray.empty() ? 0 : numClimArray.front();
  objClima = engine().scene().findAny("objClima");
  if (auto* o = objClima.get())
    if (auto* img = o->get<eng::ui::Image>(); img && size_t(sortClima) < imgClima.size())
      img->sprite.name = imgClima[size_t(sortClima)];
}

void ControleDeVoo::AjustaInstrumentos() {
  const eng::GameObject& a = object();
  const float y = a.position().y;
  TextoAltimetro->text = textoAltimetro(y);
  // The needle turns 100 degrees for each 360 m, so 180 m gives -50. On the ground it keeps its
  // last angle.
  if (y > ALTURA_NO_CHAO) PonteiroAltimetro->localRotation = giro(-y / 360 * 100, {0, 0, 1});
  const eng::Quat q = a.rotation();
  // q.x is a quaternion component, the sine of half the angle for a pure pitch, and not degrees: a
  // pitch of 10 degrees gives about 0.087 and moves the marker 8.7 units. q.z tilts its parent in
  // the same way.
  if (auto* rt = MarcadorHorizontal->get<eng::ui::RectTransform>())
    rt->anchoredPosition = {0, 100 * q.x};
  if (eng::GameObject* pai = MarcadorHorizontal->parent())
    pai->localRotation = giro(100 * q.z, {0, 0, 1});
  TextoVelocidade->text = std::to_string(std::lrint(speed));
}

void ControleDeVoo::ControlaAltitude(bool falhaNaDecolagem) {
  const float y = object().position().y;
  const Status s = Estaticos::status;
  auto alvo = [&](bool mostra, const std::string& texto) {
    txtAtitude->object().setActive(mostra);
    txtAtitude->text = texto;
  };
  // completou sets gameover to 2, so this branch is not entered again and the message opens once,
  // although speed stays 0.
  if (s == Status::POUSAR && gameover != 2) {
    alvo(false, "0");
    if (speed == 0) completou();
    return;
  }
  if (y > ALTURA_NO_CHAO) {
    alvo(true, std::to_string(Estaticos::ALTITUDE));
    // Above 10 m while still waiting or taking off is a failure. ControleDesafio moves DECOLAR on
    // to NABOA above 8 m, so a cleared climb under it has normally left these states by then.
    if (falhaNaDecolagem && (s == Status::ESPERA || s == Status::DECOLAR) && gameover != 2) {
      falha();
      return;
    }
    // contando stays true for the whole routine, which keeps this per-frame test from starting a
    // second countdown.
    if (taFora(s, y, Estaticos::ALTITUDE) && !contando) startRoutine(ContaAlt());
  } else {
    txtAtitude->object().setActive(false);
  }
  if (s == Status::POUSAR) alvo(true, "0");
}

eng::Routine ControleDeVoo::ContaAlt() {
  contando = true;
  auto fora = [this] {
    return taFora(Estaticos::status, object().position().y, Estaticos::ALTITUDE);
  };
  // The height is not watched during the grace time, only when it ends: an airplane that came back
  // and left again meanwhile still gets the countdown.
  co_await eng::WaitSeconds{GRACA};
  bool falhou = false;
  if (fora()) {
    falhou = true;
    // From 50 down to 0 makes 51 waits of a second, with the height tested after each one.
    for (int n = CONTAGEM; n >= 0; --n) {
      TxtTempo->text = Dialogo::DLG_CONTA_TEMPO + " " + std::to_string(n);
      co_await eng::WaitSeconds{1};
      if (!fora()) {
        falhou = false;
        break;
      }
    }
  }
  TxtTempo->text.clear();
  if (falhou && Estaticos::status != Status::POUSAR) falha();
  contando = false;
}

void ControleDeVoo::falha() {
  speed = 0;
  gameover = 2;
  mensagem(Dialogo::DLG_TRY, &ControleDeVoo::Restart);
}

void ControleDeVoo::completou() {
  speed = 0;
  gameover = 2;
  mensagem(Dialogo::DLG_COMPLETOU, &ControleDeVoo::Fim);
}

void mensagemComOk(const std::string& txt, std::function<void()> ok) {
  // A new event for each message, so OK actions added for an earlier one cannot run again. It has
  // to be in place before the box opens.
  Dialogo::EVENTO_OK = std::make_shared<eng::Event>();
  Dialogo::EVENTO_OK->add(std::move(ok));
  Dialogo::MENSAGEM(txt);
}

void ControleDeVoo::mensagem(const std::string& texto, void (ControleDeVoo::*ok)()) {
  // The OK press comes later, when this controller may be gone, so the action holds a handle and
  // does nothing if it is empty.
  eng::Handle<ControleDeVoo> eu(this);
  mensagemComOk(texto, [eu, ok] {
    if (ControleDeVoo* m = eu.get()) (m->*ok)();
  });
}

void ControleDeVoo::Restart() {
  eng::GameObject& a = object();
  // Where the airplane has a rigid body, gravity must not pull it off the start point while the
  // scene loads.
  if (auto* rb = a.get<eng::physics3d::RigidBody>()) rb->setUseGravity(false);
  a.setPosition(RECOMECO);
  a.setRotation(eng::Quat(1, 0, 0, 0));
  startRoutine(Estaticos::CARREGA_CENA(cenaDeFalha));
}

void ControleDeVoo::Fim() {
  // The key joins player and lesson, so each player's progress is kept apart. It is written before
  // the scene change begins.
  prefs().setInt(NomesPlayerPrefs::voo(Estaticos::USUARIOEMJOGO, Estaticos::LESSON_ESCOLHIDA), 1);
  startRoutine(Estaticos::CARREGA_CENA("Principal"));
}

}  // namespace lumira
