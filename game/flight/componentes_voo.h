#pragma once
// Small components of the flight scenes. Each acts only through the engine's start,
// per-frame and trigger events; the shared flags (Sensor's, groundtrigger's) are read by
// the flight controller in the same frame and go back to their start values at boot.
#include "core/component.h"
#include "core/handle.h"
#include "physics3d/events.h"

namespace lumira {

// The chase camera: behind the target at `distance`, `height` above it, swinging round
// to the target's heading and height with damping (fractions per second). Runs after
// every per-frame step, so it sees where the airplane ended up this frame.
//
// With `tamanhoBase` (metres, 0: off) distance and height are meant for a target of that
// size: a bigger one (the largest span or length among its shown meshes, measured on the
// first frame that has one) moves the camera back and up in proportion, so a large
// airliner fills the view as a small airplane does; a smaller one keeps the set values.
class CameraSegue : public eng::Component {
 public:
  eng::Handle<eng::GameObject> target;
  float distance = 10, height = 5;
  float heightDamping = 2, rotationDamping = 3;
  float tamanhoBase = 0;

  void reflect(eng::Reflector& r) override;
  // The share distance and height are scaled by (1 until the target has been measured).
  float escala() const { return escala_; }

 protected:
  void lateUpdate(float dt) override;

 private:
  void mede(const eng::GameObject& alvo);
  float escala_ = 1;
  bool medido_ = false;
};

// A contact sensor on the airplane model (a trigger volume): its type's flag is 1 while
// something entered it and 0 once something left, shared by every sensor of the type.
class Sensor : public eng::Component, public eng::physics3d::ContactHandler3D {
 public:
  enum class Tipo { FRENTE = 0, TRAZ = 1, CIMA = 2 };
  static inline int sensorFrente = 0, sensorTraz = 0, sensorFrenteCima = 0;

  int tipo = int(Tipo::FRENTE);

  void reflect(eng::Reflector& r) override;
  void onTriggerEnter3D(const eng::physics3d::TriggerEvent3D&) override { marca(1); }
  void onTriggerExit3D(const eng::physics3d::TriggerEvent3D&) override { marca(0); }
  static void reset() { sensorFrente = sensorTraz = sensorFrenteCima = 0; }

 private:
  void marca(int v);
};

// The ground's volume: 1 on the ground, 0 airborne. Entering it sets 1; leaving changes
// nothing (the flight controller sets it from the airplane's height each frame).
class groundtrigger : public eng::Component, public eng::physics3d::ContactHandler3D {
 public:
  static inline int triggered = 1;
  void onTriggerEnter3D(const eng::physics3d::TriggerEvent3D&) override { triggered = 1; }
  static void reset() { triggered = 1; }
};

// On the landing gear: drawn exactly while its height is below Altura (metres), so the
// gear folds away once the airplane has climbed.
class TremPouso : public eng::Component {
 public:
  float Altura = 50;
  void reflect(eng::Reflector& r) override { field(r, "Altura", Altura); }

 protected:
  void update(float dt) override;
};

// Keeps facing ObjetoASerSeguido (the tutorial's pointer arrow).
class SegueObjeto : public eng::Component {
 public:
  eng::Handle<eng::GameObject> ObjetoASerSeguido;
  float velocidade = 2, distancia = 2, altura = 2;  // kept for the scenes; unused

  void reflect(eng::Reflector& r) override;

 protected:
  void update(float dt) override;
};

// An on-screen marker pointing at `target` (the destination airport): turned towards it,
// moved towards it and kept inside the main camera's view, resting at the edge while the
// target is off screen. Acts only while an object named "Aeroporto02" exists.
class direcao : public eng::Component {
 public:
  eng::Handle<eng::GameObject> target;
  eng::Vec3 offset{0, 0, 0};  // last target minus own position
  float angulo = 0;           // last angle, degrees

  void reflect(eng::Reflector& r) override { field(r, "target", target); }

 protected:
  void update(float dt) override;
};

// A tester's aid: M moves the object "airplane" onto "gamesharkpoint", for the tester
// player only (the tester code, in any letter case).
class game_shark : public eng::Component {
 protected:
  void onStart() override;
  void update(float dt) override;

 private:
  eng::Handle<eng::GameObject> aviao_, ponto_;
};

}  // namespace lumira
