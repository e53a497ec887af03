#include "shell/uteis.h"

#include "audio/audio_source.h"
#include "audio/audio_system.h"
#include "core/engine.h"
#include "course/score.h"
#include "players/limpa_dados.h"

namespace lumira {

namespace {
// Takes the sound object away if the routine is stopped while it plays, so a
// component that goes before its scene leaves nothing behind.
struct Recolhe {
  eng::Handle<eng::GameObject> objeto;
  ~Recolhe() {
    eng::Engine* e = eng::Engine::currentPtr();
    if (eng::GameObject* o = objeto.get(); o && e && o->live()) e->destroy(o);
  }
};
}  // namespace

eng::Routine Uteis::TocaSom(eng::ClipRef som, std::shared_ptr<eng::Event> QuandoAcaba) {
  co_await eng::EndOfFrame{};
  if (som.empty()) co_return;
  eng::Engine& e = eng::Engine::current();
  const eng::Handle<eng::GameObject> objeto = e.createObject("TocaSom " + som.name);
  Recolhe recolhe{objeto};
  auto* fonte = objeto->add<eng::audio::AudioSource>();
  fonte->playOnAwake = false;
  fonte->clip = som;
  const double duracao = fonte->clipLength();
  if (duracao <= 0) co_return;  // not a clip we have: nothing to wait for
  fonte->play();
  co_await eng::WaitSeconds{duracao};
  e.destroy(objeto.get());
  if (QuandoAcaba) QuandoAcaba->invoke();
}

void Uteis::ChamaScore(int pontos) { lumira::ChamaScore(pontos); }

std::string Uteis::LimpaDados(const std::string& cmd) { return lumira::LimpaDados(cmd); }

std::vector<int> Uteis::RandomizeInt(std::vector<int>& list) {
  std::vector<int> resultado;
  resultado.reserve(list.size());
  eng::Random gerador = eng::Engine::current().freshRandom();
  while (!list.empty()) {
    const int i = gerador.range(0, int(list.size()));
    resultado.push_back(list[size_t(i)]);
    list.erase(list.begin() + i);
  }
  return resultado;
}

}  // namespace lumira
