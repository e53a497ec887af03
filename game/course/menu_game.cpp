/*
 * Fills the map from the player's stored progress. In awake it first checks whether everything is
 * done: the first time it marks the ending as shown and leaves for it, afterwards it only offers
 * the replay button. onStart then loads the settings before it draws badges, routes and medal.
 */
#include "course/menu_game.h"

#include "core/engine.h"
#include "course/progresso.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"

namespace lumira {

void MenuGame::awake() {
  const std::string& jogador = Estaticos::USUARIOEMJOGO;
  if (!progresso::tudoFeito(jogador, Estaticos::SEM3D)) return;
  const std::string chave = NomesPlayerPrefs::jaMostrouFinal(jogador);
  if (prefs().getInt(chave) == 1) {
    BtnAnimFinal->setActive(true);
    return;
  }
  // Stored before the scene change starts, so the ending plays by itself only once per player.
  prefs().setInt(chave, 1);
  startRoutine(Estaticos::CARREGA_CENA("CenaFinal"));
}

void MenuGame::onStart() {
  Configuracoes::CarregaConf();
  VejaLiberados();
  Nome->setText(Estaticos::USUARIOEMJOGO);
}

void MenuGame::VejaLiberados() {
  const std::string& jogador = Estaticos::USUARIOEMJOGO;
  // Counts revealed entries, including the start at index 11. Medals for lessons 1 to 3 plus the
  // start give 4, so the picture ends as Meldalhas[4].
  int contador = 0;
  for (size_t i = 1; i < ListaCidades.size(); ++i) {
    const int licao = int(i);
    const bool alcancada =
        licao == 11 || (licao <= 10 && progresso::medalha(jogador, licao, Estaticos::SEM3D));
    // An entry is the city's "done" badge, so it shows only what was done; without 3D
    // the whole route is open from the start.
    ListaCidades[i]->setActive(alcancada);
    if (i < ListaRotas.size()) ListaRotas[i]->setActive(alcancada || Estaticos::SEM3D);
    if (!alcancada) continue;
    ++contador;
    // A count past the end of the list keeps the last picture that was set.
    if (size_t(contador) < Meldalhas.size()) {
      medalha->sprite = Meldalhas[size_t(contador)];
      medalha->setNativeSize();
    }
  }
}

void MenuGame::ChamaJogo(int qual) {
  if (qual == 0 && Estaticos::SEM3D) return;
  // Set before the chooser is created, because EscolhaGame reads it in its onStart.
  Estaticos::LESSON_ESCOLHIDA = qual;
  engine().instantiate(templateEscolha, {0, 0, 0});
}

void MenuGame::Volta() { startRoutine(Estaticos::CARREGA_CENA("Menu")); }
void MenuGame::ChamaTutorial() { startRoutine(Estaticos::CARREGA_CENA("Tutorial")); }
void MenuGame::ChamaScore() { startRoutine(Estaticos::CARREGA_CENA("Print")); }
void MenuGame::ChamaPratica() { startRoutine(Estaticos::CARREGA_CENA("PracticeRoom")); }
void MenuGame::AnimacaoFinal() { startRoutine(Estaticos::CARREGA_CENA("CenaFinal")); }

}  // namespace lumira
