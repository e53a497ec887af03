#pragma once
// The flight controller on the player's airplane (the object tagged "Player") of every
// flight scene: keyboard and on-screen sticks into pitch, roll, yaw and speed, the
// airplane moved by its own transform each frame (its physics body only reports
// collisions), the instruments, the ceiling, and the flight's rules: a crash, a climb
// before take-off clearance, 71 s away from the tower's altitude band, and a full stop
// after landing clearance.
//
// Units and frame: y up, z forward, x right; Euler angles in degrees in [0, 360); a
// positive turn about the airplane's own x lowers the nose, about its own z raises the
// right wing, about the world's y turns the nose right. The airplane advances speed/20
// metres a second; speeds are what the gauge shows.
//
// Frame order: the mission controller (ControleDesafio) sits before the airplane in the
// scene, so in every frame the mission's step runs first and this controller's second.
// In the early take-off case (climbing while the tower's clearance is still coming) the
// mission therefore moves back to cruise before this controller looks at the status, and
// the flight goes on.
#include <string>

#include "flight/controle_de_voo.h"

namespace lumira {

class MoveAviao : public ControleDeVoo {
 public:
  float sensibilidade = 30;  // degrees per second per unit of input
  float pseudogravitation = -0.3f;
  float rotationx = 0, rotationz = 0, positiony = 0;  // sampled at the flight step's start
  float rightleftsoft = 0, rightleftsoftabs = 0;      // bank-to-turn
  float divesalto = 0, diveblocker = 0;               // dive factors
  eng::Handle<eng::GameObject> aviaoEscolhido;

  void reflect(eng::Reflector& r) override;

  // The rules on their own (the per-frame step uses these).
  // Speed after one step: ground or air, accelerate / brake held, top speed V, change F.
  static float novaVelocidade(float speed, bool noChao, bool acelera, bool freia, float V, float F,
                              float dt);
  // Degrees in [0, 360) of pitch (x) and roll (z) of a rotation, yaw-pitch-roll order.
  static eng::Vec3 euler(const eng::Quat& q);

  void onCollisionEnter3D(const eng::physics3d::CollisionEvent3D& e) override;

 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  void passoDeVoo(float dt);
  float turbulencia();
};

// The bridge from the two on-screen sticks to the shared control axes of Aviao, each
// axis a third of its stick's pull.
class InfoTouches : public eng::Component {
 public:
  eng::Handle<eng::GameObject> leftController, rightController;
  void reflect(eng::Reflector& r) override;

 protected:
  void onStart() override;
  void update(float dt) override;
};

}  // namespace lumira
