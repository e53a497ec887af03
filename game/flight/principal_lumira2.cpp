#include "flight/principal_lumira2.h"

#include <algorithm>

#include "core/engine.h"
#include "core/log.h"
#include "core/object.h"
#include "flight/aviao.h"
#include "flight/modelos.h"
#include "physics3d/aircraft.h"
#include "physics3d/body.h"
#include "platform/input.h"
#include "render/atmosphere.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"

namespace lumira {

namespace {

constexpr int NIVEL_NORMAL = 1;
const std::string PISTA_DE_POUSO = "coliPistaPouso";

struct Neblina {
  eng::Color cor;
  bool trocaFaixa;  // sets start and end (else the scene's are kept)
  float inicio, fim;
  float densidade;
};

// The fog of weathers 1..4 (0 keeps the scene's own).
const Neblina kNeblinas[] = {
    {{0.5f, 0.5f, 0.5f, 1}, true, -1000, 900, 0},  // rain: grey
    {{1, 1, 1, 1}, false, 0, 0, 0.03f},            // fog: white
    {{0, 0, 0, 1}, true, 0, 1150, 0},              // storm: black
    {{1, 1, 1, 1}, true, -5000, 5000, 0},          // haze: white and far
};

}  // namespace

void ComandoQuatroEixos::reflect(eng::Reflector& r) {
  required(r, "aeronave", aeronave);
  field(r, "ritmoDoAcelerador", ritmoDoAcelerador);
  field(r, "freio", freio);
}

void ComandoQuatroEixos::update(float dt) {
  if (!ligado) return;
  const eng::Input* in = engine().service<eng::Input>();
  const float h = in ? in->axis("Horizontal") : 0, v = in ? in->axis("Vertical") : 0;
  const bool acelera = Aviao::eixoY2 > 0 || (in && in->button("Fire1"));
  const bool freia = Aviao::eixoY2 < 0 || (in && in->button("Fire2"));
  if (acelera) throttle += ritmoDoAcelerador * dt;
  if (freia) throttle -= ritmoDoAcelerador * dt;
  throttle = std::clamp(throttle, 0.f, 1.f);
  const float rolagem = std::clamp(h + Aviao::eixoX, -1.f, 1.f);
  const float arfagem = -std::clamp(v + Aviao::eixoY, -1.f, 1.f);  // up lowers the nose
  eng::physics3d::AircraftController& a = *aeronave;
  // The rudder goes with the roll: on the runway it is what steers the nose wheel.
  a.setInput(rolagem, arfagem, rolagem * 0.5f, throttle);
  // The wheel brakes, on the runway (below the speed that lifts the airplane).
  if (freia && a.forwardSpeed() < a.liftSpeed)
    if (auto* rb = a.object().get<eng::physics3d::RigidBody>())
      rb->setVelocity(rb->velocity() * std::max(0.f, 1 - freio * dt));
}

void principal_Lumira2::reflect(eng::Reflector& r) {
  ControleDeVoo::reflect(r);
  required(r, "skyboxes", skyboxes);
  required(r, "avioes", avioes);
  field(r, "Clima", Clima);
  required(r, "Tempo", Tempo);
  required(r, "aeronave", aeronave);
  required(r, "entrada", entrada);
}

void principal_Lumira2::onStart() {
  sorteiaClima();
  Estaticos::aviao = Aviao::doModelo(0);
  mostraModelo();
  // A scene light of that name (ours is "Sol" and stays: the sky looks are lit by it).
  if (eng::GameObject* luz = engine().scene().find("Directional Light")) engine().destroy(luz);
  aplicaClima();
}

void principal_Lumira2::mostraModelo() {
  const int escolhido = std::clamp(Estaticos::Aviao_Escolido, 0, int(avioes.size()) - 1);
  for (size_t k = 0; k < avioes.size(); ++k) {
    avioes[k]->setActive(int(k) == escolhido);
    avioes[k]->localPosition = {0, alturaRodas(int(k)), 0};  // on its wheels
  }
}

void principal_Lumira2::aplicaClima() {
  if (prefs().getInt(NomesPlayerPrefs::LEVEL + Estaticos::USUARIOEMJOGO) != NIVEL_NORMAL) return;
  const size_t w = size_t(std::clamp(sortClima, 0, 4));
  if (w < Clima.size())
    if (eng::GameObject* efeito = Clima[w].get()) efeito->setActive(true);
  if (auto* ceu = Tempo->get<eng::render::Sky>(); ceu && w < skyboxes.size())
    ceu->setLookName(skyboxes[w]);
  auto* fog = Tempo->get<eng::render::Fog>();
  if (!fog || w == 0) return;
  const Neblina& n = kNeblinas[w - 1];
  fog->mode = "linear";
  fog->color = n.cor;
  if (n.trocaFaixa) fog->start = n.inicio, fog->end = n.fim;
  if (n.densidade > 0) fog->density = n.densidade;
  // The sky would tint the fog with its own horizon; these weathers give their colour.
  if (auto* ceu = Tempo->get<eng::render::Sky>()) ceu->matchFog = false;
}

void principal_Lumira2::update(float) {
  if (gameover != 2)
    if (auto* rb = object().get<eng::physics3d::RigidBody>())
      speed = glm::length(rb->velocity()) * 3;
  AjustaInstrumentos();
  ControlaAltitude(false);
  if (pistaDePouso_.get() && speed < VELOCIDADE_DE_POUSO && gameover != 2) {
    engine().destroy(pistaDePouso_.get());
    pistaDePouso_ = nullptr;
    completou();
  }
}

void principal_Lumira2::falha() {
  if (gameover == 2) return;
  ControleDeVoo::falha();
}

void principal_Lumira2::onCollisionEnter3D(const eng::physics3d::CollisionEvent3D& e) {
  if (e.otherTag == "pista" || gameover == 2) return;
  const eng::Vec3 p = object().position();
  eng::log::info("flight: crashed into " + (e.other ? e.other->path() : std::string("?")) + " at " +
                 std::to_string(int(p.x)) + ", " + std::to_string(p.y) + ", " +
                 std::to_string(int(p.z)));
  entrada->ligado = false;
  aeronave->setInput(0, 0, 0, 0);
  aeronave->setEnabled(false);
  if (auto* rb = object().get<eng::physics3d::RigidBody>()) {
    rb->setUseGravity(false);
    rb->setKinematic(true);
    rb->setVelocity({0, 0, 0});
    rb->setAngularVelocity({0, 0, 0});
  }
  falha();
}

void principal_Lumira2::onTriggerEnter3D(const eng::physics3d::TriggerEvent3D& e) {
  if (e.otherTag == PISTA_DE_POUSO) pistaDePouso_ = e.other;
}

void principal_Lumira2::onTriggerExit3D(const eng::physics3d::TriggerEvent3D& e) {
  if (e.otherTag == PISTA_DE_POUSO && e.other == pistaDePouso_.get()) pistaDePouso_ = nullptr;
}

}  // namespace lumira
