/*
 * Sets up one lesson's chooser from the chosen lesson and the player's stored progress, all in
 * onStart. Lesson 0 takes a short path with no tasks. Other lessons begin with everything closed,
 * and later steps open task 2, the checks and the flight button, so their order matters.
 * primeiraVezAberta remembers that it was asked, so it stands last in its condition and runs only
 * when the lock can really be shown opening. The buttons then leave for a task panel or another
 * scene.
 */
#include "course/escolha_game.h"

#include "content/cidades.h"
#include "core/engine.h"
#include "course/conquistas.h"
#include "course/progresso.h"
#include "course/som_solto.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "shell/servicos.h"
#include "tween/tween_system.h"
#include "ui/button.h"

namespace lumira {

namespace {
void ponhaRotulo(eng::GameObject& botao, const std::string& texto) {
  if (auto* t = botao.get<eng::ui::Text>()) {
    t->setText(texto);
    return;
  }
  // Without a text of its own, the button gives its label to the first direct child that has one;
  // deeper descendants are not searched.
  for (auto& filho : botao.children())
    if (auto* t = filho->get<eng::ui::Text>()) {
      t->setText(texto);
      return;
    }
}
// The optional parts of the chooser.
void ativa(const eng::Handle<eng::GameObject>& o, bool sim) {
  if (auto* p = o.get()) p->setActive(sim);
}
}  // namespace

// An index past the end is ignored, so a scene may wire fewer than two entries.
void EscolhaGame::mostra(size_t i, const std::vector<eng::Handle<eng::GameObject>>& lista,
                         bool sim) {
  if (i < lista.size()) lista[i]->setActive(sim);
}

// Keeps three things in step: the lock and its reason show exactly while the task 2 button can't
// be pressed.
void EscolhaGame::liberaTarefa2(bool sim) {
  ativa(Cadeado, !sim);
  if (auto* t = TxtBloqueio.get()) {
    t->setText(POR_QUE_BLOQUEADA);
    t->object().setActive(!sim);
  }
  if (BtnsGames.size() < 2) return;
  if (auto* b = BtnsGames[1]->get<eng::ui::Button>()) b->setInteractable(sim);
}

void EscolhaGame::onStart() {
  Titulos = descricoesCidades();
  const int L = Estaticos::LESSON_ESCOLHIDA;
  // A lesson number from outside the route shows the map's start rather than nothing.
  const size_t i = L >= 0 && L < NUM_CIDADES ? size_t(L) : 0;
  CampoDescricaoCidade->setText(Titulos[i]);
  TxtTop->setText(Dialogo::LESSON + " " + std::to_string(L) + " - " + NOMES_CIDADES[i]);
  if (i < Cidades.size()) Cidade->sprite = Cidades[i];
  BTuto->setActive(L == 0);
  // Lesson 0 never gets this label, even if it is the next one.
  ativa(Rotulo, L >= 1 && L == progresso::proximaLicao(Estaticos::USUARIOEMJOGO, Estaticos::SEM3D));

  if (L == 0) {
    for (size_t k = 0; k < 2; ++k) {
      mostra(k, BtnsGames, false);
      mostra(k, Checks, false);
    }
    if (!Estaticos::SEM3D) BtVoo->setActive(false);
    TxtTop->setText("TUTORIAL - MIAMI");
    return;
  }

  for (size_t k = 0; k < 2; ++k)
    if (k < BtnsGames.size())
      ponhaRotulo(*BtnsGames[k], Dialogo::TASK + " " + std::to_string(k + 1));
  // Closed state first; the steps below only open what the progress allows.
  liberaTarefa2(false);
  mostra(0, Checks, false);
  mostra(1, Checks, false);
  BtVoo->setActive(false);

  const std::string& jogador = Estaticos::USUARIOEMJOGO;
  // Without 3D, just opening the chooser stores this lesson's flight as done, before progress is
  // read below.
  if (Estaticos::SEM3D) prefs().setInt(NomesPlayerPrefs::voo(jogador, L), 1);
  if (progresso::passou(jogador, L)) {
    liberaTarefa2(true);
    mostra(0, Checks, true);
  }
  if (Estaticos::SEM3D) liberaTarefa2(true);
  // Has to follow the liberaTarefa2 calls, which may have put the lock and its reason on screen
  // for a task that doesn't exist.
  if (!progresso::temTarefa2(L)) {
    mostra(1, BtnsGames, false);
    ativa(Cadeado, false);
    if (auto* t = TxtBloqueio.get()) t->object().setActive(false);
  }

  // Task 2 opened by passing task 1: the first time it is seen open, the lock opens.
  if (!Estaticos::SEM3D && progresso::temTarefa2(L) && progresso::passou(jogador, L) && Cadeado &&
      ConquistasNoMapa::primeiraVezAberta(L))
    abreCadeado();

  if (!progresso::liberaVoo(jogador, L)) return;
  if (progresso::temTarefa2(L)) mostra(1, Checks, true);
  if (!Estaticos::SEM3D) BtVoo->setActive(true);
}

// The lock was already hidden by liberaTarefa2(true), so it is activated again for the motion.
// Shaking runs from 0.25 s to 0.63 s in three back-to-back turns, then growing and fading run
// together from 0.65 s to 1.0 s.
void EscolhaGame::abreCadeado() {
  auto* tweens = eng::tween::TweenSystem::of(engine());
  auto* imagem = Cadeado->get<eng::ui::Image>();
  if (!tweens || !imagem) return;
  eng::GameObject& cadeado = *Cadeado;
  cadeado.setActive(true);
  // A little shake, then it grows and fades away: open.
  tweens->rotateLocal(&cadeado, {0, 0, 14}, 0.12f)
      ->setDelay(0.25f)
      .setEase(eng::tween::Ease::InOutSine);
  tweens->rotateLocal(&cadeado, {0, 0, -14}, 0.16f)
      ->setDelay(0.37f)
      .setEase(eng::tween::Ease::InOutSine);
  tweens->rotateLocal(&cadeado, {0, 0, 0}, 0.1f)->setDelay(0.53f);
  tweens->scaleLocal(&cadeado, {1.5f, 1.5f, 1}, 0.35f)
      ->setDelay(0.65f)
      .setEase(eng::tween::Ease::OutQuad);
  // The callbacks run later and hold handles, checked at each use, because the chooser can be
  // closed while the lock is still moving.
  const eng::Handle<eng::ui::Image> alvo = imagem;
  const eng::Handle<eng::GameObject> objeto = &cadeado;
  tweens
      ->value(&cadeado, 1, 0, 0.35f,
              [alvo](float a) {
                if (auto* i = alvo.get()) i->color.a = a;
              })
      ->setDelay(0.65f)
      .onComplete([objeto, alvo] {
        // Hidden first, then scale and alpha go back to normal, so the lock looks right if it is
        // shown again.
        if (auto* o = objeto.get()) {
          o->setActive(false);
          o->localScale = {1, 1, 1};
        }
        if (auto* i = alvo.get()) i->color.a = 1;
      });
  tocaSolto(engine(), eng::ClipRef{{"click"}});
}

void EscolhaGame::clicou(int quem) {
  // Set before the panel is created, so the panel finds the chosen task from its first moment.
  Estaticos::GAME_ATUAL = quem;
  engine().instantiate(templateTitulo, {0, 0, 0});
  engine().destroy(objectPtr());
}

void EscolhaGame::Cancela() { engine().destroy(objectPtr()); }

void EscolhaGame::Voa() { startRoutine(Estaticos::CARREGA_CENA("EscolhaNave")); }
void EscolhaGame::ChamaTutorial() { startRoutine(Estaticos::CARREGA_CENA("Tutorial")); }

}  // namespace lumira
