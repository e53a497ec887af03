/*
 * Flies the airplane by computing its rotation, speed and position directly. Each update first
 * derives the ground state from height, then handles a restart, runs the flight step while
 * gameover is 0, and finishes with the ceiling, instruments and altitude rules. The flight step
 * feeds on itself: the bank and dive factors it works out near its end damp the controls in the
 * next frame. InfoTouches supplies the stick axes, which are added to the keyboard's.
 */
#include "flight/move_aviao.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "core/engine.h"
#include "core/object.h"
#include "flight/aviao.h"
#include "flight/componentes_voo.h"
#include "physics3d/body.h"
#include "platform/input.h"
#include "shell/dialogo.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "shell/uteis.h"
#include "ui/image.h"
#include "ui/joystick.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace lumira {

namespace {

using eng::Quat;
using eng::Vec3;
using Status = Estaticos::Status;

constexpr float ALTURA_NO_CHAO = ControleDeVoo::ALTURA_NO_CHAO;
constexpr float CHAO_DA_PISTA = 0.1f;  // the airplane's origin on the runway
const Vec3 RECOMECO{0, 1.67f, 0};

// fmod keeps the sign of its input, hence the second pass: -30 becomes 330, and 390 becomes 30.
float graus(float a) { return std::fmod(std::fmod(a, 360.f) + 360.f, 360.f); }
Quat giro(float graus, Vec3 eixo) { return glm::angleAxis(glm::radians(graus), eixo); }

}  // namespace

void MoveAviao::reflect(eng::Reflector& r) {
  ControleDeVoo::reflect(r);
  field(r, "sensibilidade", sensibilidade);
  field(r, "pseudogravitation", pseudogravitation);
}

// Braking can stop the airplane on the ground, but in the air it works only above half of V. With
// no control held in the air, a speed between 0.5 V and 0.8 V + 5 jumps to 0.8 V, while a higher
// one falls by F * dt until it enters that band. For V = 200, 180 sinks to below 165 and then
// becomes 160.
float MoveAviao::novaVelocidade(float s, bool chao, bool acelera, bool freia, float V, float F,
                                float dt) {
  if (chao && acelera && s < V) s += F * dt;
  if (chao && freia && s > 0) s -= F * dt;
  if (!chao && acelera && s < V) s += F * dt;
  if (!chao && freia && s > 0.5f * V) s -= F * dt;
  if (s < 0) s = 0;
  const bool solto = !acelera && !freia;
  if (!chao && solto && s > 0.5f * V && s < 0.8f * V + 5) s = 0.8f * V;  // cruise
  if (solto) {
    if (s > 0.5f * V && s < 0.8f * V) s += F * dt;
    if (s > 0.8f * V) s -= F * dt;
  }
  return s;
}

Vec3 MoveAviao::euler(const Quat& q) {
  const Vec3 f = q * Vec3(0, 0, 1), r = q * Vec3(1, 0, 0), u = q * Vec3(0, 1, 0);
  // Rounding can push f.y just past 1, where asin would return NaN, so it is clamped. A nose 10
  // degrees down gives 10, and 10 degrees up gives 350.
  const float x = glm::degrees(std::asin(std::clamp(-f.y, -1.f, 1.f)));
  const float y = glm::degrees(std::atan2(f.x, f.z));
  const float z = glm::degrees(std::atan2(r.y, u.y));
  return {graus(x), graus(y), graus(z)};
}

void MoveAviao::onStart() {
  sorteiaClima();
  // The model the chooser picked, put on the airplane by AviaoNaPista.
  for (const auto& c : object().children())
    if (c->name().rfind("Aviao", 0) == 0) aviaoEscolhido = c.get();
  // The transform is driven by hand, so gravity on the body would pull against it.
  if (auto* rb = object().get<eng::physics3d::RigidBody>()) rb->setUseGravity(false);
}

void MoveAviao::update(float dt) {
  eng::GameObject& a = object();
  groundtrigger::triggered = a.position().y > ALTURA_NO_CHAO ? 0 : 1;
  const eng::Input* in = engine().service<eng::Input>();
  if (gameover == 2 && in && (in->key("return") || in->key("keypad enter"))) {
    gameover = 0;
    if (auto* rb = a.get<eng::physics3d::RigidBody>()) rb->setUseGravity(false);
    a.setPosition(RECOMECO);
    a.setRotation(Quat(1, 0, 0, 0));
  }
  // A gameover of 1 skips the flight step and turns into 2, the only state in which the return key
  // restarts.
  if (gameover == 0)
    passoDeVoo(dt);
  else if (gameover == 1)
    gameover = 2;
  const float teto = Estaticos::aviao.ALTITUDE_MAXIMA;
  // positiony was sampled before this frame's move, so a climb through the ceiling is cut back on
  // the following frame.
  if (positiony > teto) a.setPosition({a.position().x, teto, a.position().z});
  AjustaInstrumentos();
  if (Estaticos::LESSON_ESCOLHIDA >= 1) ControlaAltitude(true);
}

// The push is never negative and goes into both pitch and roll, so it lowers the nose and banks
// right.
float MoveAviao::turbulencia() {
  if (sortClima != 3 || object().position().y <= 100) return 0;
  return engine().random().range(0.1f, 0.5f);
}

void MoveAviao::passoDeVoo(float dt) {
  eng::GameObject& a = object();
  const float V = Estaticos::aviao.VELOCIDADE_MAXIMA, F = Estaticos::aviao.ForcaPropurcao;
  const Vec3 e = euler(a.rotation());
  rotationx = e.x, rotationz = e.z, positiony = a.position().y;
  const float t = turbulencia();
  const eng::Input* in = engine().service<eng::Input>();
  const float h = in ? in->axis("Horizontal") : 0, v = in ? in->axis("Vertical") : 0;
  const bool acelera = Aviao::eixoY2 > 0 || (in && in->button("Fire1"));
  const bool freia = Aviao::eixoY2 < 0 || (in && in->button("Fire2"));
  const bool noChao = groundtrigger::triggered == 1;

  // Multiplying a turn on the right of q uses the airplane's own axes, on the left the world's.
  // Swapping the sides changes how it flies.
  Quat q = a.rotation();
  const float p = t + v + Aviao::eixoY;
  if (speed > 0.5f * V) {
    // Only nose-down input is scaled. In a 30 degree dive divesalto is 0.3 and the factor 0.5; at
    // 80 degrees it reaches zero, so the dive can't be steepened further.
    const float passo = p <= 0 ? p : (0.8f - divesalto) * p;
    q = q * giro(passo * dt * sensibilidade, {1, 0, 0});
  }
  const float r = t + h + Aviao::eixoX;
  if (noChao) {
    q = giro(r * dt * 30, {0, 1, 0}) * q;
  } else {
    q = giro(rightleftsoft * dt * 3 * sensibilidade, {0, 1, 0}) * q;
    q = q * giro(-r * dt * sensibilidade * (1 - rightleftsoftabs - diveblocker), {0, 0, 1});
  }
  // Bank becomes a turn factor, negative to the left: 30 degrees gives -0.66, and 330 gives -7.26
  // + 7.92 = 0.66. It reaches the limit of 1 near 45 degrees. While the stick pushes against the
  // bank, the last value is kept.
  if (r <= 0 && rotationz > 0 && rotationz < 90) rightleftsoft = rotationz * -2.2f / 100;
  if (r >= 0 && rotationz > 270) rightleftsoft = rotationz * -2.2f / 100 + 7.92f;
  rightleftsoft = std::clamp(rightleftsoft, -1.f, 1.f);
  if (rightleftsoft > -0.01f && rightleftsoft < 0.01f) rightleftsoft = 0;
  rightleftsoftabs = std::abs(rightleftsoft);
  if (rotationx < 90) {
    divesalto = rotationx / 100;
    diveblocker = rotationx / 200;
  } else {
    if (rotationx > 90) divesalto = -0.2f;
    diveblocker = 0;
  }
  // Steering against the bank adds a levelling roll of up to 80 degrees a second.
  if ((r > 0 && rotationz < 180) || (r < 0 && rotationz > 180))
    q = q * giro(rightleftsoft * dt * 80, {0, 0, 1});
  Vec3 pos = a.position() + (q * Vec3(0, 0, 1)) * (speed / 20 * dt);
  speed = novaVelocidade(speed, noChao, acelera, freia, V, F, dt);
  if (speed < 0.5f * V) {
    using S = Sensor;
    if (S::sensorFrente == 0 && S::sensorTraz == 1) q = q * giro(20 * dt, {1, 0, 0});
    if (S::sensorFrente == 1 && S::sensorTraz == 0) q = q * giro(-20 * dt, {1, 0, 0});
    if (S::sensorFrenteCima == 1) q = q * giro(-20 * dt, {1, 0, 0});
    if (!noChao) pos += (q * Vec3(0, 1, 0)) * (pseudogravitation * dt / 10);
  }
  // The runway holds the airplane up: it rolls on it rather than sinking through, and a
  // nose pointed into it comes level.
  if (pos.y < CHAO_DA_PISTA) {
    pos.y = CHAO_DA_PISTA;
    // Only a nose-down pitch is removed, while yaw and roll are rebuilt; a raised nose stays, or
    // the airplane could not take off.
    const Vec3 d = euler(q);
    if (d.x > 0 && d.x < 90) q = giro(d.y, {0, 1, 0}) * giro(d.z, {0, 0, 1});
  }
  // Repeated products drift away from unit length, so q is normalized before it is stored.
  a.setRotation(glm::normalize(q));
  a.setPosition(pos);
}

void MoveAviao::onCollisionEnter3D(const eng::physics3d::CollisionEvent3D& e) {
  if (e.otherTag == "pista" || gameover == 2) return;
  falha();
}

void InfoTouches::reflect(eng::Reflector& r) {
  required(r, "leftController", leftController);
  required(r, "rightController", rightController);
}

void InfoTouches::onStart() { Aviao::zeraEixos(); }

void InfoTouches::update(float) {
  // A missing object or one without a Joystick reads as zero, leaving the keyboard to fly alone.
  auto valor = [](const eng::Handle<eng::GameObject>& h) {
    const eng::GameObject* o = h.get();
    const auto* j = o ? o->get<eng::ui::Joystick>() : nullptr;
    return j ? j->value() : eng::Vec2(0, 0);
  };
  const eng::Vec2 l = valor(leftController), r = valor(rightController);
  Aviao::eixoX = l.x / 3, Aviao::eixoY = l.y / 3;
  Aviao::eixoX2 = r.x / 3, Aviao::eixoY2 = r.y / 3;
}

}  // namespace lumira
