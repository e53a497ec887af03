#pragma once
// The mission of a flight scene: taxi to the waiting mark "Seta", wait for the tower's
// clearance, take off, climb to and hold the tower's altitude (with random altitude
// changes as challenges), follow the arrow "SetaAviao" to the destination airport and
// land when cleared. It owns Estaticos::status and Estaticos::ALTITUDE, which the
// flight controller (MoveAviao) reads; the tower speaks through Torre::Comando.
//
// Time limits: 30 s to reach the mark and 30 s after the clearance to climb above 8 m,
// each followed by a countdown from 50 shown in TxtTempo (81 s in all) before the flight
// fails. Clouds ("Voo/Nuvem") come and go near the airplane while cruising.
//
// The tower box guides with up and down arrows; once cleared to land it shows the down
// arrow until the wheels are on the runway, then "Pousado" (the landed line) instead.
//
// The mission object sits before the airplane in the scene: its per-frame step runs
// first in every frame (see move_aviao.h for what that decides).
#include <string>

#include "core/component.h"
#include "core/handle.h"
#include "shell/estaticos.h"

namespace eng::ui {
class Text;
}

namespace lumira {

class MoveAviao;

// The tower's message box: one at a time, a new instruction replaces the one shown.
class Torre {
 public:
  static inline eng::Handle<eng::GameObject> torre;
  // Plays "somTorre" (a routine of mono) and shows the "BoxTorre" template with cmdTxt.
  static void Comando(const std::string& cmdTxt, eng::Component& mono);
  static void Tira();  // removes the box shown, if any
};

class ControleDesafio : public eng::Component {
 public:
  static constexpr float DISTANCIA_MARCA = 3;     // metres to the waiting mark
  static constexpr float DISTANCIA_POUSO = 2200;  // metres to the destination: landing
  static constexpr float ALTURA_VOANDO = 8;
  // At or below: the wheels are on the runway (its origin rolls at 0.1 m).
  static constexpr float ALTURA_NA_PISTA = 1.5f;

  eng::Handle<eng::GameObject> SetaDeco, SetaPri, aviao, AeroportoDestino;
  eng::Handle<eng::GameObject> SetaBaixo, SetaCima;  // SetaBC[0] too high, [1] too low
  eng::Handle<eng::GameObject> Pousado;              // the tower box's line once landed
  eng::Handle<eng::ui::Text> TxtTempo;
  bool voando = false;
  bool esperaDesafio = true;
  std::string Nuvem = "Voo/Nuvem";
  eng::Handle<eng::GameObject> nuvem;

  void reflect(eng::Reflector& r) override;
  void Volta();

  // Seconds the challenge loop waits, drawn in this range for a lesson (inclusive).
  static std::pair<int, int> esperaDoDesafio(int licao);
  // The cruise altitude of an airplane of that ceiling: half of it, rounded.
  static int altitudeDeCruzeiro(float teto);

 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  MoveAviao* voo() const;
  eng::Routine EsperaDecolar();
  eng::Routine Decola();
  eng::Routine ControleTempo(int tempo, Estaticos::Status este);
  eng::Routine Desafios();
  eng::Routine Altura();
  eng::Routine CriaNuvem();
  eng::Routine TiraTorre();
  void Restart();
};

}  // namespace lumira
