/*
 * Seven small behaviours for a flight scene, which share only two angle and look-at helpers. The
 * chase camera runs in the late step and eases its heading and height towards the target's, then
 * sets its position and turns to face the target. The others either act in their own per-frame
 * step or, like the contact sensors, write a static flag when a trigger event arrives. Objects are
 * reached through handles that are tested before use, so a component whose target is gone does
 * nothing that frame.
 */
#include "flight/componentes_voo.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/engine.h"
#include "core/object.h"
#include "course/titulo.h"
#include "platform/input.h"
#include "render/camera3d.h"
#include "render/mesh_renderer.h"
#include "shell/estaticos.h"

namespace lumira {

namespace {

// From a to b by the fraction t (clamped to 0..1), the shorter way round 360°.
float interpolaAngulo(float a, float b, float t) {
  // fmod leaves a difference within ±360, and the next two lines fold it to ±180. From 350 to 10
  // the raw -340 becomes 20, so half way gives 360 and not 180. The result may lie outside 0..360.
  float d = std::fmod(b - a, 360.f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return a + d * std::clamp(t, 0.f, 1.f);
}

// The rotation whose forward (+z) points along dir, up kept towards +y.
bool olhaPara(eng::GameObject& o, eng::Vec3 alvo) {
  const eng::Vec3 dir = alvo - o.position();
  // With no distance there is no direction to normalize, so the rotation stays as it was.
  if (glm::length(dir) < 1e-5f) return false;
  const eng::Vec3 d = glm::normalize(dir);
  // A view direction almost parallel to the up vector gives no usable sideways axis, so a
  // near-vertical look takes z as up.
  const eng::Vec3 up = std::abs(d.y) > 0.999f ? eng::Vec3(0, 0, 1) : eng::Vec3(0, 1, 0);
  o.setRotation(glm::quatLookAtLH(d, up));
  return true;
}

}  // namespace

void CameraSegue::reflect(eng::Reflector& r) {
  field(r, "target", target);
  field(r, "distance", distance);
  field(r, "height", height);
  field(r, "heightDamping", heightDamping);
  field(r, "rotationDamping", rotationDamping);
  field(r, "tamanhoBase", tamanhoBase);
}

void CameraSegue::mede(const eng::GameObject& alvo) {
  std::vector<eng::render::MeshRenderer*> malhas;
  alvo.collectInChildren(malhas);
  float tamanho = 0;
  for (const auto* m : malhas) {
    if (!m->visible || !m->meshData() || m->meshData()->bounds.empty()) continue;
    // The half extents are doubled to full size and scaled to world units; abs below copes with
    // mirrored (negative) scales.
    const eng::Vec3 s = m->meshData()->bounds.extent() * 2.f * m->object().lossyScale();
    tamanho = std::max({tamanho, std::abs(s.x), std::abs(s.z)});
  }
  if (tamanho <= 0) return;  // the model is not there yet: try again next frame
  medido_ = true;
  // With tamanhoBase 10, a 30 m airplane gives 3, so distance 10 becomes 30 and height 5 becomes
  // 15.
  escala_ = std::max(1.f, tamanho / tamanhoBase);
}

void CameraSegue::lateUpdate(float dt) {
  eng::GameObject* alvo = target.get();
  if (!alvo) return;
  if (tamanhoBase > 0 && !medido_) mede(*alvo);
  eng::GameObject& eu = object();
  const float yawQuerido = eng::toEulerDegrees(alvo->rotation()).y;
  const float alturaQuerida = alvo->position().y + height * escala_;
  // The damping is a share of what remains: 3 at dt 0.02 closes 6% of the gap this frame.
  const float yaw =
      interpolaAngulo(eng::toEulerDegrees(eu.rotation()).y, yawQuerido, rotationDamping * dt);
  const float y =
      glm::mix(eu.position().y, alturaQuerida, std::clamp(heightDamping * dt, 0.f, 1.f));
  eng::Vec3 p =
      alvo->position() - eng::eulerDegrees({0, yaw, 0}) * eng::Vec3(0, 0, 1) * (distance * escala_);
  p.y = y;
  eu.setPosition(p);
  // Must follow setPosition, because the direction is taken from the new position.
  olhaPara(eu, alvo->position());
}

void Sensor::reflect(eng::Reflector& r) { field(r, "tipo", tipo); }

void Sensor::marca(int v) {
  // A tipo outside the three values matches no case and leaves every flag alone.
  switch (Tipo(tipo)) {
    case Tipo::FRENTE: sensorFrente = v; break;
    case Tipo::TRAZ: sensorTraz = v; break;
    case Tipo::CIMA: sensorFrenteCima = v; break;
  }
}

void TremPouso::update(float) {
  const bool mostra = object().position().y < Altura;
  std::vector<eng::render::MeshRenderer*> malhas;
  object().collectInChildren(malhas, true);
  for (auto* m : malhas) m->setVisible(mostra);
}

void SegueObjeto::reflect(eng::Reflector& r) {
  field(r, "ObjetoASerSeguido", ObjetoASerSeguido);
  field(r, "velocidade", velocidade);
  field(r, "distancia", distancia);
  field(r, "altura", altura);
}

void SegueObjeto::update(float) {
  if (auto* alvo = ObjetoASerSeguido.get()) olhaPara(object(), alvo->position());
}

void direcao::update(float) {
  eng::GameObject* alvo = target.get();
  if (!engine().scene().findAny("Aeroporto02") || !alvo) return;
  eng::GameObject& eu = object();
  offset = alvo->position() - eu.position();
  angulo = glm::degrees(std::atan2(offset.y, offset.x));
  // atan2 gives 90 for a target straight above, so taking off 90 leaves a marker drawn pointing up
  // unturned; a target to the right gives -90.
  eu.setRotation(eng::eulerDegrees({0, 0, angulo - 90}));
  // Capped at the distance itself, so the marker lands on a near target and does not overshoot it.
  const float passo = std::min(glm::length(offset), 1000.f);
  // A zero offset cannot be normalized, hence the test.
  if (passo > 0) eu.setPosition(eu.position() + glm::normalize(offset) * passo);
  if (auto* cam = eng::render::Camera3D::main(engine())) {
    eng::Vec3 v = cam->worldToViewport(eu.position());
    v.x = std::clamp(v.x, 0.f, 1.f);
    // Only x and y are clamped; the depth in v.z goes back unchanged into viewportToWorld.
    v.y = std::clamp(v.y, 0.f, 1.f);
    eu.setPosition(cam->viewportToWorld(v));
  }
}

void game_shark::onStart() {
  aviao_ = engine().scene().findAny("airplane");
  ponto_ = engine().scene().findAny("gamesharkpoint");
}

void game_shark::update(float) {
  auto* input = engine().service<eng::Input>();
  if (!input || !input->keyPressed("m") || !Titulo::EhTestador(Estaticos::USUARIOEMJOGO)) return;
  eng::GameObject* aviao = aviao_.get();
  eng::GameObject* ponto = ponto_.get();
  if (!aviao || !ponto) return;
  aviao->setPosition(ponto->position());
  aviao->setRotation(ponto->rotation());
}

}  // namespace lumira
