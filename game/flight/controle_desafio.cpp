/*
 * Runs a flight as a state machine on Estaticos::status: ESPERA until the airplane reaches the
 * mark, DECOLAR until it is up, NABOA for the cruise and POUSAR near the destination. The
 * per-frame step makes these changes and sets arrows and labels, while routines started along the
 * way handle whatever takes time: time limits, clearance, altitude challenges and clouds. The
 * routines and the step talk through the shared status, which a time limit compares with the state
 * it was started for. Tower messages go through one static box, so each new one replaces the last.
 */
#include "flight/controle_desafio.h"

#include <cmath>
#include <memory>
#include <vector>
#include <glm/gtc/quaternion.hpp>

#include "core/engine.h"
#include "core/object.h"
#include "flight/move_aviao.h"
#include "shell/dialogo.h"
#include "shell/uteis.h"
#include "ui/text.h"

namespace lumira {

namespace {

using Status = Estaticos::Status;
using eng::Vec3;

constexpr int TEMPO_DA_FASE = 30;  // seconds before a phase's countdown starts
constexpr int CONTAGEM = 50;

}  // namespace

void Torre::Comando(const std::string& cmdTxt, eng::Component& mono) {
  // The old box must go first, since torre holds just one and its handle is overwritten below.
  Tira();
  mono.startRoutine(Uteis::TocaSom(eng::ClipRef{"somTorre"}));
  eng::GameObject* box = mono.engine().instantiate("BoxTorre", {0, 0, 0});
  torre = box;
  if (!box) return;
  if (eng::GameObject* t = box->child("Cartao/Texto"))
    if (auto* texto = t->get<eng::ui::Text>()) texto->text = cmdTxt;
}

void Torre::Tira() {
  // Being static, this has no component to ask for the engine and uses the current one. With no
  // box shown it does nothing.
  if (eng::GameObject* t = torre.get()) eng::Engine::current().destroy(t);
  torre = nullptr;
}

void ControleDesafio::reflect(eng::Reflector& r) {
  required(r, "TxtTempo", TxtTempo);
  required(r, "AeroportoDestino", AeroportoDestino);
  required(r, "SetaBaixo", SetaBaixo);
  required(r, "SetaCima", SetaCima);
  required(r, "Pousado", Pousado);
  field(r, "esperaDesafio", esperaDesafio);
  field(r, "Nuvem", Nuvem);
}

std::pair<int, int> ControleDesafio::esperaDoDesafio(int licao) {
  // Higher lessons wait less between challenges: lesson 3 draws from 30 to 45 seconds, lesson 5
  // from 17 to 21.
  if (licao <= 4) return {30, 45};
  if (licao <= 6) return {17, 21};
  if (licao <= 8) return {15, 18};
  return {13, 14};
}

// lround takes halves away from zero: a ceiling of 1001 gives 500.5 and so 501.
int ControleDesafio::altitudeDeCruzeiro(float teto) { return int(std::lround(teto * 0.5f)); }

// Null when the airplane is gone or has no MoveAviao, so callers must test the result.
MoveAviao* ControleDesafio::voo() const {
  eng::GameObject* a = aviao.get();
  return a ? a->get<MoveAviao>() : nullptr;
}

void ControleDesafio::onStart() {
  Estaticos::ALTITUDE = 0;
  TxtTempo->text.clear();
  eng::Scene& cena = engine().scene();
  SetaDeco = cena.findAny("Seta");
  SetaPri = cena.findAny("SetaAviao");
  const std::vector<eng::GameObject*> jogadores = cena.findWithTag("Player");
  aviao = jogadores.empty() ? nullptr : jogadores.front();
  if (auto* s = SetaPri.get()) s->setActive(false);
  // Set before EsperaDecolar starts, because its time limit runs only while the status is still
  // ESPERA.
  Estaticos::status = Status::ESPERA;
  startRoutine(EsperaDecolar());
  startRoutine(CriaNuvem());
}

void ControleDesafio::update(float) {
  eng::GameObject* a = aviao.get();
  if (!a) return;
  const Vec3 p = a->position();
  voando = p.y > ALTURA_VOANDO;
  auto mostra = [](const eng::Handle<eng::GameObject>& h, bool v) {
    if (auto* o = h.get()) o->setActive(v);
  };
  if (voando) {
    // At a tower altitude of 500, a height of 530 shows the down arrow and 470 the up arrow;
    // within 20 m both are hidden.
    const bool fora = MoveAviao::taFora(Estaticos::status, p.y, Estaticos::ALTITUDE);
    mostra(SetaBaixo, fora && p.y > float(Estaticos::ALTITUDE));
    mostra(SetaCima, fora && p.y < float(Estaticos::ALTITUDE));
  }
  // Has to come after the block above: taFora is false while landing, so that block hides both
  // arrows and this one brings the down arrow back.
  if (Estaticos::status == Status::POUSAR) {
    // Down to the runway; once on it the box says so rather than "Fly down" at altitude 0.
    const bool naPista = p.y <= ALTURA_NA_PISTA;
    mostra(SetaBaixo, !naPista);
    mostra(Pousado, naPista);
  }
  if (Estaticos::status == Status::ESPERA) {
    eng::GameObject* marca = SetaDeco.get();
    if (marca && glm::length(marca->position() - p) < DISTANCIA_MARCA) {
      if (MoveAviao* m = voo()) m->speed = 0;
      // Changing the status here ends the first time limit and keeps this block from running again
      // next frame.
      Estaticos::status = Status::DECOLAR;
      engine().destroy(marca);
      SetaDeco = nullptr;
      startRoutine(Decola());
    }
  }
  if (Estaticos::status == Status::DECOLAR && voando) {
    Estaticos::status = Status::NABOA;
    // Set before the tower speaks, as the message below quotes it.
    Estaticos::ALTITUDE = altitudeDeCruzeiro(Estaticos::aviao.ALTITUDE_MAXIMA);
    Torre::Tira();
    mostra(SetaPri, true);
    Torre::Comando(Dialogo::DLG_Altura + std::to_string(Estaticos::ALTITUDE), *this);
    startRoutine(TiraTorre());
    if (esperaDesafio) startRoutine(Desafios());
  }
  eng::GameObject* destino = AeroportoDestino.get();
  if (Estaticos::status == Status::NABOA && destino)
    if (eng::GameObject* seta = SetaPri.get()) {
      const Vec3 d = destino->position() - seta->position();
      // Too short a vector has no direction to normalize, so the arrow keeps its last rotation.
      if (glm::length(d) > 1e-3f)
        seta->setRotation(glm::quatLookAtLH(glm::normalize(d), {0, 1, 0}));
    }
  // The distance is taken in all three axes, so height counts too. Every state but POUSAR is
  // accepted, so a destination within 2200 m of the start would switch straight to landing.
  if (Estaticos::status != Status::POUSAR && destino &&
      glm::length(destino->position() - p) < DISTANCIA_POUSO) {
    Estaticos::status = Status::POUSAR;
    Torre::Comando(Dialogo::DLG_POUSO, *this);
    mostra(SetaPri, false);
  }
}

eng::Routine ControleDesafio::EsperaDecolar() {
  Torre::Comando(Dialogo::DLG_ESPERA, *this);
  co_await ControleTempo(TEMPO_DA_FASE, Status::ESPERA);
}

eng::Routine ControleDesafio::Decola() {
  Torre::Tira();
  // The time limit below starts only after this random wait, so the wait does not use up the
  // player's 30 seconds.
  co_await eng::WaitSeconds{engine().random().range(3.f, 10.f)};
  Torre::Comando(Dialogo::DLG_DECOLA, *this);
  Estaticos::status = Status::DECOLAR;
  co_await ControleTempo(TEMPO_DA_FASE, Status::DECOLAR);
}

eng::Routine ControleDesafio::ControleTempo(int tempo, Status este) {
  co_await eng::WaitSeconds{float(tempo)};
  // The first stretch passes without any display; if the flight has moved on meanwhile, no
  // countdown appears.
  if (Estaticos::status != este) co_return;
  for (int n = CONTAGEM; n >= 0; --n) {
    // Tested before each number, so after a change of state the text disappears within about a
    // second.
    if (Estaticos::status != este) {
      TxtTempo->text.clear();
      co_return;
    }
    TxtTempo->text = Dialogo::DLG_CONTA_TEMPO + " " + std::to_string(n);
    co_await eng::WaitSeconds{1};
  }
  TxtTempo->text.clear();
  Restart();
}

eng::Routine ControleDesafio::Desafios() {
  const auto [de, ate] = esperaDoDesafio(Estaticos::LESSON_ESCOLHIDA);
  // The upper end of an integer range is not drawn, hence the + 1.
  co_await eng::WaitSeconds{float(engine().random().range(de, ate + 1))};
  if (Estaticos::status == Status::POUSAR) co_return;
  // Draws 1, 2 or 3, so a new altitude comes one time in three, from lesson 2 on. Any other
  // outcome starts nothing further.
  const int sorteio = engine().random().range(1, 4);
  if (sorteio == 3 && Estaticos::LESSON_ESCOLHIDA >= 2) startRoutine(Altura());
}

eng::Routine ControleDesafio::Altura() {
  Estaticos::ALTITUDE =
      altitudeDeCruzeiro(Estaticos::aviao.ALTITUDE_MAXIMA) + engine().random().range(-70, 70);
  Torre::Comando(Dialogo::DLG_Altura + std::to_string(Estaticos::ALTITUDE), *this);
  co_await eng::WaitSeconds{5};
  Torre::Tira();
  // Altura and Desafios start each other as new routines, so the next wait begins once the box has
  // been taken down.
  startRoutine(Desafios());
}

eng::Routine ControleDesafio::CriaNuvem() {
  while (true) {
    // The wait comes first in the loop, so the continue below still passes through it and cannot
    // spin without giving up control.
    co_await eng::WaitSeconds{float(engine().random().range(3, 10))};
    eng::GameObject* a = aviao.get();
    if (Estaticos::status != Status::NABOA || !a) continue;
    // Removing the old cloud first keeps at most one alive. The last one stays when the cruise
    // ends, since nothing below runs outside NABOA.
    if (auto* velha = nuvem.get()) engine().destroy(velha);
    eng::Random& r = engine().random();
    // The offset is along the world axes: up to 10 m sideways, 40 m up or down, and 50 to 199 m
    // towards +z.
    const Vec3 onde = a->position() + Vec3(float(r.range(-10, 10)), float(r.range(-40, 40)),
                                           float(r.range(50, 200)));
    nuvem = engine().instantiate(Nuvem, onde, eng::Quat(1, 0, 0, 0));
  }
}

// A routine of its own because the per-frame step that starts it cannot wait.
eng::Routine ControleDesafio::TiraTorre() {
  co_await eng::WaitSeconds{5};
  Torre::Tira();
}

void ControleDesafio::Restart() {
  if (MoveAviao* m = voo()) {
    // Stops the airplane as ControleDeVoo::falha does, but OK leads to this object's Volta and not
    // to the controller's Restart.
    m->speed = 0;
    m->gameover = 2;
  }
  eng::Handle<ControleDesafio> eu(this);
  mensagemComOk(Dialogo::DLG_TRY, [eu] {
    if (ControleDesafio* c = eu.get()) c->Volta();
  });
}

void ControleDesafio::Volta() { startRoutine(Estaticos::CARREGA_CENA("EscolhaNave")); }

}  // namespace lumira
