#pragma once
// What the two flight controllers share (MoveAviao, which flies the airplane itself, and
// principal_Lumira2, which leaves the flying to the physics aircraft): the weather draw,
// the instruments, the tower's altitude band with its countdown, the failure and landing
// messages and their OK actions.
//
// The altitude rule: outside ±20 m of the tower's altitude (Estaticos::ALTITUDE) for 20 s,
// then a countdown from 50 a second at a time in TxtTempo; still outside when it passes 0
// (about 71 s after leaving) the flight fails. Coming back inside ends it at once.
#include <functional>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/handle.h"
#include "physics3d/events.h"
#include "shell/estaticos.h"

namespace eng::ui {
class Text;
}

namespace lumira {

// Shows txt in the message box with ok as the only action of its OK button (a new
// Dialogo::EVENTO_OK): the flight's end and failure messages.
void mensagemComOk(const std::string& txt, std::function<void()> ok);

class ControleDeVoo : public eng::Component, public eng::physics3d::ContactHandler3D {
 public:
  static constexpr float ALTURA_NO_CHAO = 10;  // at or below: on the ground

  int gameover = 0;  // 0 flying; 1 becomes 2 next frame; 2 stopped, controls off
  float speed = 0;
  int sortClima = 0;
  std::vector<int> numClimArray{0, 1, 2, 3, 4};
  std::vector<std::string> imgClima;  // weather icon pictures, one per weather
  eng::Handle<eng::GameObject> objClima;
  eng::Handle<eng::ui::Text> TextoAltimetro, TextoVelocidade, txtAtitude, TxtTempo;
  eng::Handle<eng::GameObject> PonteiroAltimetro, MarcadorHorizontal;
  bool contando = false;
  // Where OK after a failure leads: the airplane chooser; the tutorial starts itself again.
  std::string cenaDeFalha = "EscolhaNave";

  void reflect(eng::Reflector& r) override;

  // The altimeter's digits: "000" at 10 m or less, a leading 0 below 100 m, halves to even.
  static std::string textoAltimetro(float altura);
  // Outside the ±20 band around the tower's altitude (never while landing).
  static bool taFora(Estaticos::Status status, float altura, int alvo);

  // The OK actions of the message box: back to the chooser after a failure; the flight
  // stored as done and the map after a landing.
  void Restart();
  void Fim();

 protected:
  // Draws this flight's weather (0..4, each equally likely) and shows its icon.
  void sorteiaClima();
  void AjustaInstrumentos();
  // The tower's altitude label, the landing's full stop and the altitude band. The
  // physics variant has no failure for a climb before cruise (falhaNaDecolagem false).
  void ControlaAltitude(bool falhaNaDecolagem);
  eng::Routine ContaAlt();
  // Stops the airplane and shows "Try Again..." (OK: Restart).
  virtual void falha();
  void completou();  // stops the airplane and shows the trip completed (OK: Fim)
  void mensagem(const std::string& texto, void (ControleDeVoo::*ok)());
};

}  // namespace lumira
