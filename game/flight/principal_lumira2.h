#pragma once
// The variant flight controller: in the lessons whose scene carries it, the physics
// aircraft (AircraftController, fed by ComandoQuatroEixos) flies the airplane and this
// controller only reads it: the speed gauge is the body's speed × 3, the instruments and
// the tower's altitude band are MoveAviao's (ControleDeVoo), the altitude rules run in
// every lesson, and there is no failure for a climb before cruise. It always flies with
// airplane 0's tuning record, shows the chosen airplane's model out of those placed on
// the airplane, and lands either by a full stop after the landing clearance or by
// rolling slower than 2 inside the destination's landing volume (tag "coliPistaPouso").
//
// Weather looks, for players on the normal level ("Level" + player = 1): this flight's
// weather (0..4) switches on its effect object (Clima), its sky look (skyboxes) and its
// fog: 1 grey, linear −1000..900 (rain); 2 white, linear, density 0.03 (fog);
// 3 black, linear 0..1150 (storm); 4 white, linear −5000..5000 (haze); 0 as it was.
//
// A crash also switches the input and the aircraft off and holds the body still
// (kinematic, no gravity); a failure's message comes once, however many causes follow.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/handle.h"
#include "flight/controle_de_voo.h"

namespace eng::physics3d {
class AircraftController;
}

namespace lumira {

// The aircraft's four-axis input from the keyboard and the on-screen sticks: the arrows
// and the left stick roll (left/right, with the rudder, which also steers on the runway)
// and pitch (up lowers the nose, as in MoveAviao);
// Ctrl or the right stick up opens the throttle, Alt or the stick down closes it (half
// a throttle a second) and, on the runway, brakes the wheels.
class ComandoQuatroEixos : public eng::Component {
 public:
  eng::Handle<eng::physics3d::AircraftController> aeronave;
  float throttle = 0;              // 0..1, kept between frames
  float ritmoDoAcelerador = 0.5f;  // throttle per second
  float freio = 0.6f;              // share of the speed the wheel brakes take a second
  bool ligado = true;

  void reflect(eng::Reflector& r) override;

 protected:
  void update(float dt) override;
};

class principal_Lumira2 : public ControleDeVoo {
 public:
  static constexpr float VELOCIDADE_DE_POUSO = 2;

  std::vector<std::string> skyboxes;                 // sky look per weather
  std::vector<eng::Handle<eng::GameObject>> avioes;  // the models, one per airplane
  std::vector<eng::Handle<eng::GameObject>> Clima;   // effect per weather (may be empty)
  eng::Handle<eng::GameObject> Tempo;                // the scene's sky and fog
  eng::Handle<eng::physics3d::AircraftController> aeronave;
  eng::Handle<ComandoQuatroEixos> entrada;

  void reflect(eng::Reflector& r) override;

  // The weather's looks (part of the start step): for a normal-level player only.
  void aplicaClima();

  void onCollisionEnter3D(const eng::physics3d::CollisionEvent3D& e) override;
  void onTriggerEnter3D(const eng::physics3d::TriggerEvent3D& e) override;
  void onTriggerExit3D(const eng::physics3d::TriggerEvent3D& e) override;

 protected:
  void onStart() override;
  void update(float dt) override;
  void falha() override;

 private:
  void mostraModelo();
  eng::Handle<eng::GameObject> pistaDePouso_;  // the landing volume the airplane is in
};

}  // namespace lumira
