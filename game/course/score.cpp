#include "course/score.h"

#include "course/progresso.h"
#include "course/regras.h"

#include "core/engine.h"
#include "course/som_solto.h"
#include "tween/tween_system.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "store/settings_store.h"

namespace lumira {

namespace {

int tarefaAtual() {
  return regras::numeroDaTarefa(Estaticos::LESSON_ESCOLHIDA, Estaticos::GAME_ATUAL);
}
int melhorAtual() { return progresso::melhor(Estaticos::USUARIOEMJOGO, tarefaAtual()); }
bool pratica() { return Resultado::destino() == Resultado::Destino::Pratica; }

}  // namespace

eng::Routine Resultado::abre(std::string cena, Destino d) {
  destino_ = d;
  return Estaticos::CARREGA_CENA(std::move(cena));
}

std::string Resultado::cenaDeVolta() { return pratica() ? "PracticeRoom" : "Principal"; }

void ChamaScore(int pontos) {
  ResultadoGravado = true;
  if (!pratica() && melhorAtual() < pontos)
    ResultadoGravado =
        prefs().setInt(NomesPlayerPrefs::pontos(Estaticos::USUARIOEMJOGO, tarefaAtual()), pontos);
  Estaticos::PontosAtual = pontos;
  eng::Engine::current().instantiate("Score", {0, 0, 0});
}

void Score::reflect(eng::Reflector& r) {
  required(r, "Medalha", Medalha);
  field(r, "Meldalhas", Meldalhas);  // [0] left empty
  required(r, "Pontos", Pontos);
  required(r, "TryAgain", TryAgain);
  required(r, "Bvoo", Bvoo);
  required(r, "Parabens", Parabens);
  field(r, "BTentar", BTentar);
  required(r, "NaoGravou", NaoGravou);
  required(r, "Festa", Festa);
  required(r, "Perfeito", Perfeito);
  required(r, "Encoraja", Encoraja);
  required(r, "Placar", Placar);
}

std::string Score::encorajamento(int pontos, bool tarefaJaPassada) {
  if (regras::passou(pontos)) return "";
  if (tarefaJaPassada) return "Your best score still counts. Try again to beat it!";
  if (pontos >= regras::PONTOS_PARA_PASSAR - 3) return "So close! One more try and you will pass.";
  return "Good start! Every try teaches you new words.";
}

void Score::celebra(bool tarefaPassada) {
  const int pontos = Estaticos::PontosAtual;
  const bool passouAgora = regras::passou(pontos);
  Festa->setActive(passouAgora);
  Perfeito->setActive(pontos >= regras::PONTOS_MAXIMOS);
  Encoraja->object().setActive(!passouAgora);
  Encoraja->setText(encorajamento(pontos, tarefaPassada));
  if (passouAgora) tocaSolto(engine(), eng::ClipRef{{"ta-ding3"}});
  if (auto* tweens = eng::tween::TweenSystem::of(engine())) {
    Placar->localScale = {0.4f, 0.4f, 1};
    tweens->scaleLocal(Placar.get(), {1, 1, 1}, 0.45f)->setEase(eng::tween::Ease::OutBack);
  }
}

namespace {
// Shows the "TextoPratica" label of a notice instead of its course "Texto", if it has one.
void mostraTextoDePratica(eng::GameObject& aviso) {
  eng::GameObject* pratica = aviso.child("TextoPratica");
  if (!pratica) return;
  if (eng::GameObject* curso = aviso.child("Texto")) curso->setActive(false);
  pratica->setActive(true);
}
}  // namespace

void Score::onStart() {
  const int L = Estaticos::LESSON_ESCOLHIDA;
  const int t = Estaticos::GAME_ATUAL;
  // A practice attempt is judged on its own: there is no best to compare.
  const bool passou = regras::passou(pratica() ? Estaticos::PontosAtual : melhorAtual());
  Pontos->setText(std::to_string(Estaticos::PontosAtual));

  // The task that opens the lesson's flight: task 2, or task 1 of the one-task lesson.
  const bool tarefaDoVoo = t == 2 || (t == 1 && !regras::temTarefa2(L));
  const bool voa = passou && tarefaDoVoo && !Estaticos::SEM3D && !pratica();
  // The medal by the rule the map and the certificate count: with 3D it waits for the
  // flight, which the fly button offers.
  const bool medalha = !pratica() && L >= 1 && L <= 10 &&
                       progresso::medalha(Estaticos::USUARIOEMJOGO, L, Estaticos::SEM3D);
  Medalha->object().setActive(medalha);
  if (medalha && static_cast<size_t>(L) < Meldalhas.size()) {
    Medalha->sprite = Meldalhas[size_t(L)];
    Medalha->setNativeSize();
  }
  // Another go is offered after any attempt under the pass mark, even at a passed task.
  if (auto* tentar = BTentar.get())
    tentar->setActive(!passou || !regras::passou(Estaticos::PontosAtual));
  Bvoo->setActive(voa);
  TryAgain->setActive(!passou);
  Parabens->setActive(passou);
  // Say what the medal still waits for, so the fly button reads as the way to it.
  auto* texto = Parabens->getInChildren<eng::ui::Text>(true);
  if (texto && voa && !medalha) texto->setText(VOE_PELA_MEDALHA);
  NaoGravou->setActive(!ResultadoGravado);
  if (pratica()) {
    // Practice has no task to pass: its own words, where the panel has them.
    mostraTextoDePratica(*TryAgain);
    mostraTextoDePratica(*Parabens);
  }
  celebra(passou);
}

void Score::BOk() { startRoutine(Estaticos::CARREGA_CENA(Resultado::cenaDeVolta())); }

void Score::BVoo() { startRoutine(Estaticos::CARREGA_CENA("EscolhaNave")); }

void Score::TentaDeNovo() {
  // The panel sits over the exercise it reports on: that scene, loaded afresh.
  startRoutine(Estaticos::CARREGA_CENA(engine().scene().name()));
}

}  // namespace lumira
