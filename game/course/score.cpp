#include "course/score.h"

#include "course/progresso.h"

#include "core/engine.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "store/settings_store.h"

namespace lumira {

namespace {

int tarefaAtual() {
  return Estaticos::GAME_ATUAL == 2 ? Estaticos::LESSON_ESCOLHIDA + 10
                                    : Estaticos::LESSON_ESCOLHIDA;
}

}  // namespace

int MelhorPontos(int n) {
  return prefs().getInt(NomesPlayerPrefs::pontos(Estaticos::USUARIOEMJOGO, n));
}

void ChamaScore(int pontos) {
  const int n = tarefaAtual();
  ResultadoGravado = true;
  if (MelhorPontos(n) < pontos)
    ResultadoGravado =
        prefs().setInt(NomesPlayerPrefs::pontos(Estaticos::USUARIOEMJOGO, n), pontos);
  Estaticos::PontosAtual = pontos;
  eng::Engine::current().instantiate("Score", {0, 0, 0});
}

void Score::reflect(eng::Reflector& r) {
  field(r, "Medalha", Medalha);
  field(r, "Meldalhas", Meldalhas);
  field(r, "Pontos", Pontos);
  field(r, "TryAgain", TryAgain);
  field(r, "Bvoo", Bvoo);
  field(r, "Parabens", Parabens);
  field(r, "BTentar", BTentar);
  required(r, "NaoGravou", NaoGravou);
}

void Score::onStart() {
  const int L = Estaticos::LESSON_ESCOLHIDA;
  const int t = Estaticos::GAME_ATUAL;
  const bool passou = MelhorPontos(tarefaAtual()) >= PONTOS_PARA_PASSAR;
  if (Pontos) Pontos->setText(std::to_string(Estaticos::PontosAtual));

  // The task that opens the lesson's flight: task 2, or task 1 of the one-task lesson.
  const bool tarefaDoVoo = t == 2 || (t == 1 && !progresso::temTarefa2(L));
  const bool voa = passou && tarefaDoVoo && !Estaticos::SEM3D;
  // The medal by the rule the map and the certificate count: with 3D it waits for the
  // flight, which the fly button offers.
  const bool medalha =
      L >= 1 && L <= 10 && progresso::medalha(Estaticos::USUARIOEMJOGO, L, Estaticos::SEM3D);
  if (Medalha) {
    Medalha->object().setActive(medalha);
    if (medalha && static_cast<size_t>(L) < Meldalhas.size()) {
      Medalha->sprite = Meldalhas[size_t(L)];
      Medalha->setNativeSize();
    }
  }
  if (Bvoo) Bvoo->setActive(voa);
  if (TryAgain) TryAgain->setActive(!passou);
  if (BTentar) BTentar->setActive(!passou);
  if (Parabens) {
    Parabens->setActive(passou);
    // Say what the medal still waits for, so the fly button reads as the way to it.
    auto* texto = Parabens->getInChildren<eng::ui::Text>(true);
    if (texto && voa && !medalha) texto->setText(VOE_PELA_MEDALHA);
  }
  NaoGravou->setActive(!ResultadoGravado);
}

void Score::BOk() { startRoutine(Estaticos::CARREGA_CENA("Principal")); }

void Score::BVoo() { startRoutine(Estaticos::CARREGA_CENA("EscolhaNave")); }

void Score::TentaDeNovo() {
  // The panel sits over the exercise it reports on: that scene, loaded afresh.
  startRoutine(Estaticos::CARREGA_CENA(engine().scene().name()));
}

}  // namespace lumira
