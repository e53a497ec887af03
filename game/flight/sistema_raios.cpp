/*
 * Runs the lightning as one endless coroutine, started in onStart: it waits, checks the airplane's
 * height, spawns a bolt and leaves the thunder and the bolt's removal to two short coroutines. The
 * airplane and the bolt are held as handles and fetched again after a wait, since either may be
 * gone by then.
 */
#include "flight/sistema_raios.h"

#include "audio/audio_source.h"
#include "core/engine.h"
#include "core/object.h"
#include "render/atmosphere.h"

namespace lumira {

namespace {
constexpr float AFASTAMENTO = 20;  // metres ahead along the scene's z
constexpr float ESPERA_BAIXO = 3;  // seconds between looks while low
constexpr float TROVAO = 2, PRESENTE = 3, DEPOIS = 3;
}  // namespace

void SistemaRaios::reflect(eng::Reflector& r) {
  required(r, "audiosource", audiosource);
  required(r, "raiosPrefabs", raiosPrefabs);
  required(r, "Tempo", Tempo);
}

void SistemaRaios::onStart() {
  const auto jogadores = engine().scene().findWithTag("Player");
  aviao = jogadores.empty() ? nullptr : jogadores.front();
  if (auto* f = Tempo->get<eng::render::Fog>()) modoDaNeblina_ = f->mode;
  startRoutine(Raios());
}

void SistemaRaios::neblina(bool ligada) {
  auto* f = Tempo->get<eng::render::Fog>();
  if (!f) return;
  if (!ligada) {
    // Switching off twice in a row must not overwrite the remembered mode with "none".
    if (f->mode != "none") modoDaNeblina_ = f->mode;
    f->mode = "none";
    return;
  }
  f->mode = modoDaNeblina_.empty() || modoDaNeblina_ == "none" ? "linear" : modoDaNeblina_;
}

eng::Routine SistemaRaios::Raios() {
  while (true) {
    const eng::GameObject* a = aviao.get();
    if (!a || a->position().y <= ALTURA_MINIMA) {
      co_await eng::WaitSeconds{ESPERA_BAIXO};
      continue;
    }
    eng::Random& sorte = engine().random();
    co_await eng::WaitSeconds{float(sorte.range(3, 10))};
    a = aviao.get();
    if (!a || raiosPrefabs.empty()) continue;
    // The upper end of range is left out, so two templates give index 0 or 1.
    const std::string& qual = raiosPrefabs[size_t(sorte.range(0, int(raiosPrefabs.size())))];
    neblina(false);
    if (auto* ceu = Tempo->get<eng::render::Sky>()) ceu->flash(0.6f);
    eng::Handle<eng::GameObject> raio =
        engine().instantiate(qual, a->position() + eng::Vec3(0, 0, AFASTAMENTO));
    ++raios;
    startRoutine(Trovao());
    co_await eng::WaitSeconds{PRESENTE};
    // Counted from the strike: thunder at 2 s, fog back at 3 s, bolt removed at 6 s (3 s here plus
    // 3 s inside TiraRaio), when this loop also starts over.
    startRoutine(TiraRaio(raio));
    neblina(true);
    co_await eng::WaitSeconds{DEPOIS};
  }
}

eng::Routine SistemaRaios::Trovao() {
  co_await eng::WaitSeconds{TROVAO};
  audiosource->play();
}

eng::Routine SistemaRaios::TiraRaio(eng::Handle<eng::GameObject> raio) {
  co_await eng::WaitSeconds{PRESENTE};
  if (eng::GameObject* r = raio.get()) engine().destroy(r);
}

}  // namespace lumira
