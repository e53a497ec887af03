// The lesson map and the task chooser through the real "Principal" scene and
// "EscolhaGame" template: what a player's stored progress reveals, what the chooser
// opens, the closing check, and the pins against the map picture's projection.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/cidades.h"
#include "content/mapa.h"
#include "course/conquistas.h"
#include "course/escolha_game.h"
#include "course/menu_game.h"
#include "platform/window.h"
#include "render/gl_renderer.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/on_screen.h"
#include "support/screen_app.h"
#include "support/text_fit.h"
#include "ui/ui.h"

namespace {

using lumira::EscolhaGame;
using lumira::Estaticos;
using lumira::MenuGame;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;

// Best points of both tasks and the flight flag of one lesson.
struct Licao {
  // Zeros describe a lesson not yet touched. A task is passed from 7 points, and the flight counts
  // as made only when voo is exactly 1.
  int tarefa1 = 0, tarefa2 = 0, voo = 0;
};

// Each test writes progress with grava, opens the map or a chooser, and compares what they show.
// The map reads the progress when it is loaded, so write before abreMapa; a chooser reads it when
// it is opened.
class Mapa : public ::testing::Test {
 protected:
  // Has to be the same name that grava uses for its keys, or the map would look up another
  // player's progress.
  void SetUp() override { Estaticos::USUARIOEMJOGO = "Ana"; }

  void grava(int licao, Licao l) {
    h.store().setInt(NomesPlayerPrefs::pontos("Ana", licao), l.tarefa1);
    // Task 2 shares the points keys with task 1, ten places further on: lesson 3 uses 3 and 13.
    // The closing-check test below names its low task by this number.
    h.store().setInt(NomesPlayerPrefs::pontos("Ana", licao + 10), l.tarefa2);
    h.store().setInt(NomesPlayerPrefs::voo("Ana", licao), l.voo);
  }
  void completaTudo() {
    for (int l = 1; l <= 10; ++l) grava(l, {10, l == 5 ? 0 : 10, 1});
  }
  // Opens the map as the player would find it.
  MenuGame* abreMapa() {
    // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and cannot be
    // used in a function that returns a pointer. Callers check the result for null instead.
    EXPECT_TRUE(h.loadScene("Principal"));
    h.step();
    return h.get<MenuGame>("Principal");
  }
  // Opens a lesson's chooser from the map and lets it start.
  EscolhaGame* abreLicao(int licao) {
    // Opens the map once and keeps it for later calls, so several choosers can be tried on one
    // map. A test that changes something the map itself shows has to call abreMapa again.
    if (!menu) menu = abreMapa();
    menu->ChamaJogo(licao);
    h.step();
    return h.get<EscolhaGame>("EscolhaGame");
  }
  // Takes a handle, so an empty one or one whose object is gone simply gives false.
  bool ativo(eng::Handle<eng::GameObject> o) { return o && o->activeInHierarchy(); }
  bool interagivel(eng::Handle<eng::GameObject> o) { return o && eng::ui::isInteractable(*o); }

  AppHarness h{{.loadFirstScene = false}};
  MenuGame* menu = nullptr;
};

TEST_F(Mapa, NewPlayerWith3DSeesOnlyTheStartAndTheFirstMedalPicture) {
  menu = abreMapa();
  ASSERT_NE(menu, nullptr);
  // Both lists are indexed by lesson number: 1 to 10 are the lessons, 0 and 11 are extra entries
  // that do not depend on a finished lesson.
  ASSERT_EQ(menu->ListaCidades.size(), 12u);
  ASSERT_EQ(menu->ListaRotas.size(), 12u);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(menu->ListaCidades[i]->activeSelf()) << "entry " << i;
    EXPECT_FALSE(menu->ListaRotas[i]->activeSelf()) << "route " << i;
    // The city itself stays on the map to be chosen.
    EXPECT_TRUE(eng::ui::isVisible(*h.find("Canvas/Mapa/Cidades/Cidade" + std::to_string(i))));
  }
  EXPECT_TRUE(menu->ListaCidades[11]->activeSelf());
  EXPECT_TRUE(menu->ListaRotas[11]->activeSelf());
  EXPECT_TRUE(menu->ListaCidades[0]->activeSelf()) << "index 0 stays as the scene sets it";
  // The medal picture's index is the number of finished lessons plus one, so a player with none
  // gets index 1.
  EXPECT_EQ(menu->medalha->sprite, menu->Meldalhas[1]);
  EXPECT_EQ(eng::ui::labelText(*h.find("Canvas/Piloto/Nome")), "Ana");
  EXPECT_FALSE(ativo(menu->BtnAnimFinal));
  EXPECT_EQ(h.store().getInt("priAcesso"), 1) << "the map loads the settings as it starts";
}

TEST_F(Mapa, CompleteLessonsRevealTheirEntryRouteAndOneMedalEach) {
  struct Caso {
    int licao;
    Licao l;
    bool completa;
  };
  // Rows sit on both sides of the pass mark: 7 and 7 with a flight is complete, while a 6 in
  // either task spoils it even beside a 10. Lessons 8 and 9 are left unwritten.
  const std::vector<Caso> casos = {
      {1, {7, 7, 1}, true},    {2, {6, 10, 1}, false},  {3, {10, 6, 1}, false},
      {4, {10, 10, 0}, false}, {6, {10, 10, 2}, false},  // a flight counts only as 1
      {5, {7, 0, 1}, true},                              // lesson 5 has no task 2
      {7, {10, 10, 1}, true},  {10, {6, 0, 1}, false},
  };
  int completas = 0;
  for (auto& c : casos) {
    grava(c.licao, c.l);
    completas += c.completa;
  }
  menu = abreMapa();
  for (auto& c : casos) {
    EXPECT_EQ(menu->ListaCidades[size_t(c.licao)]->activeSelf(), c.completa) << c.licao;
    EXPECT_EQ(menu->ListaRotas[size_t(c.licao)]->activeSelf(), c.completa) << c.licao;
  }
  // Lessons 1, 5 and 7 are complete, so completas is 3 and the picture is at index 4. Its name
  // counts the lessons themselves, hence "medalhas-3" below.
  EXPECT_EQ(menu->medalha->sprite, menu->Meldalhas[size_t(completas + 1)]);
  EXPECT_EQ(menu->medalha->sprite.name, "medalhas-3") << "three lessons done";
  auto native = menu->medalha->nativeSize();
  ASSERT_TRUE(native.has_value());
  auto* rt = h.get<eng::ui::RectTransform>("Canvas/Medalhas/Imagem");
  // The picture's rectangle has to take the size of the sprite chosen, not keep the one the scene
  // was saved with.
  EXPECT_EQ(rt->sizeDelta.x, native->x);
  EXPECT_EQ(rt->sizeDelta.y, native->y);
}

TEST_F(Mapa, WithoutFlightsTheWholeRouteIsOpenButOnlyDoneCitiesLookDone) {
  Estaticos::SEM3D = true;
  grava(4, {8, 9, 0});  // both tasks passed: done, with no flight to wait for
  // Task 2 stays below 7, so lesson 7 gets no badge even though its flight is stored.
  grava(7, {8, 3, 1});
  menu = abreMapa();
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(menu->ListaCidades[i]->activeSelf(), i == 4 || i == 11) << "done badge " << i;
    EXPECT_TRUE(menu->ListaRotas[i]->activeSelf()) << i;
  }
  EXPECT_EQ(menu->medalha->sprite.name, "medalhas-1") << "one lesson done";

  // A value set beforehand shows that the refused call leaves the choice alone: lesson 0 is the
  // tutorial flight, which does not open for a player without 3D.
  Estaticos::LESSON_ESCOLHIDA = 4;
  EXPECT_EQ(abreLicao(0), nullptr);
  EXPECT_EQ(Estaticos::LESSON_ESCOLHIDA, 4);

  EscolhaGame* e = abreLicao(6);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(interagivel(e->BtnsGames[1])) << "task 2 is open from the first visit";
  EXPECT_FALSE(ativo(e->Checks[0]));
  EXPECT_FALSE(ativo(e->BtVoo));
  // The key is spelled out here, not built with NomesPlayerPrefs::voo, so this also pins the form
  // in which flights are stored: player name, "voo_", lesson.
  EXPECT_EQ(h.store().getInt("Anavoo_6"), 1) << "opening a lesson counts as its flight";
  EXPECT_EQ(h.store().getInt("Anavoo_5"), 0);
}

TEST_F(Mapa, FlightThingsAreOnlyOnTheMapOfAPlayerWithFlights) {
  for (bool sem3d : {false, true}) {
    SCOPED_TRACE(sem3d ? "without 3D" : "with 3D");
    Estaticos::SEM3D = sem3d;
    // The map has to be loaded anew on each pass, after SEM3D is set, for the change to show.
    menu = abreMapa();
    h.step();
    for (const char* o :
         {"Canvas/Botoes/BtnTutorial", "Canvas/Botoes/BtnAjuda", "Canvas/Mapa/Cidades/Cidade0"})
      EXPECT_EQ(h.find(o) != nullptr, !sem3d) << o;
    EXPECT_NE(h.find("Canvas/Botoes/BtnCertificado"), nullptr);
    EXPECT_NE(h.find("Canvas/Mapa/Cidades/Cidade1"), nullptr);
  }
}

TEST_F(Mapa, TaskTwoOpensAtSevenPointsInTaskOneAndTheFlightAfterTaskTwo) {
  struct Caso {
    bool sem3d;
    Licao l;
    // tarefa2Aberta is whether task 2 can be pressed; the two checks follow each task's own best
    // points; voo is whether the flight button shows.
    bool tarefa2Aberta, check1, check2, voo;
  };
  const std::vector<Caso> casos = {
      {false, {0, 0, 0}, false, false, false, false},
      {false, {6, 0, 0}, false, false, false, false},
      {false, {7, 0, 0}, true, true, false, false},
      {false, {7, 7, 0}, true, true, true, true},
      {false, {7, 6, 0}, true, true, false, false},
      {false, {0, 9, 0}, false, false, true, true},  // a task 2 best stands on its own
      {true, {6, 7, 0}, true, false, true, false},
  };
  // The last row differs from the others by SEM3D: task 2 is open with only 6 points in task 1,
  // and passing it brings no flight button.
  for (auto& c : casos) {
    SCOPED_TRACE(testing::Message()
                 << "3D " << !c.sem3d << " task 1 " << c.l.tarefa1 << " task 2 " << c.l.tarefa2);
    Estaticos::SEM3D = c.sem3d;
    grava(3, c.l);
    EscolhaGame* e = abreLicao(3);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(interagivel(e->BtnsGames[0]));
    EXPECT_TRUE(ativo(e->BtnsGames[1]));
    EXPECT_EQ(interagivel(e->BtnsGames[1]), c.tarefa2Aberta);
    EXPECT_EQ(ativo(e->Checks[0]), c.check1);
    EXPECT_EQ(ativo(e->Checks[1]), c.check2);
    EXPECT_EQ(ativo(e->BtVoo), c.voo);
    EXPECT_FALSE(ativo(e->BTuto));
    EXPECT_EQ(eng::ui::labelText(*e->BtnsGames[0]), "Task 1");
    EXPECT_EQ(eng::ui::labelText(*e->BtnsGames[1]), "Task 2");
    // The chooser has to be gone before the next row, or the lookup by name could return the old
    // one with the previous row's state.
    e->Cancela();
    h.step();
    EXPECT_EQ(h.find("EscolhaGame"), nullptr);
  }
}

TEST_F(Mapa, AClosedTaskTwoShowsALockAndWhyAndOnlyTheNextLessonIsTheNextStop) {
  grava(1, {8, 9, 1});  // lesson 1 done: lesson 2 is the next stop
  grava(2, {5, 0, 0});
  // Lesson 1's task 2 was seen open before, so its lock is not opening again now.
  h.store().setString(NomesPlayerPrefs::mapaVisto("Ana"), "1;1;1");
  struct Caso {
    int licao;
    bool sem3d, bloqueada, proxima;
  };
  // Lesson 2 comes twice with the same 5 points: locked with 3D, open without it, and the next
  // stop both times. Lesson 5 has no lock because it has no second task to close.
  for (const Caso& c :
       {Caso{2, false, true, true}, Caso{1, false, false, false}, Caso{3, false, true, false},
        Caso{2, true, false, true}, Caso{5, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "lesson " << c.licao << (c.sem3d ? " without 3D" : ""));
    Estaticos::SEM3D = c.sem3d;
    EscolhaGame* e = abreLicao(c.licao);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ativo(e->Cadeado), c.bloqueada);
    EXPECT_EQ(ativo(&e->TxtBloqueio->object()), c.bloqueada);
    if (c.bloqueada) {
      EXPECT_EQ(e->TxtBloqueio->text, EscolhaGame::POR_QUE_BLOQUEADA);
    }
    // Without a lock, task 2 can be pressed, except in lesson 5, where its button is not shown at
    // all.
    EXPECT_EQ(interagivel(e->BtnsGames[1]), !c.bloqueada && c.licao != 5);
    EXPECT_EQ(ativo(e->Rotulo), c.proxima);
    e->Cancela();
    h.step();
  }
}

TEST_F(Mapa, LessonFiveOffersTaskOneOnlyAndItsFlightOnceTaskOneIsPassed) {
  for (bool sem3d : {false, true}) {
    Estaticos::SEM3D = sem3d;
    // In another lesson a passed task 2 alone would bring the flight button. Here its 10 points
    // must count for nothing, and task 1 is one point short.
    grava(5, {6, 10, 0});
    EscolhaGame* e = abreLicao(5);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(ativo(e->BtnsGames[0]));
    EXPECT_FALSE(ativo(e->BtnsGames[1])) << "3D " << !sem3d;
    EXPECT_FALSE(ativo(e->BtVoo)) << "a task 2 best does not stand in for task 1";
    e->Cancela();
    h.step();

    grava(5, {7, 0, 0});
    e = abreLicao(5);
    EXPECT_FALSE(ativo(e->BtnsGames[1]));
    EXPECT_TRUE(ativo(e->Checks[0]));
    // Passing task 1 is enough for the flight in this lesson, but the button still needs a player
    // with 3D.
    EXPECT_EQ(ativo(e->BtVoo), !sem3d);
    e->Cancela();
    h.step();
  }
}

TEST_F(Mapa, HeaderDescriptionAndPictureFollowTheLesson) {
  EscolhaGame* e = abreLicao(3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(eng::ui::labelText(*h.find("EscolhaGame/Cartao/TxtTop")), "Lesson 3 - Bogota");
  EXPECT_EQ(e->CampoDescricaoCidade->text, lumira::descricoesCidades()[3]);
  EXPECT_EQ(e->Cidade->sprite.name, "cidade3");
  ASSERT_EQ(e->Titulos.size(), 12u);
  // The last title is a filler, so the list has as many entries as the map's own lists.
  EXPECT_EQ(e->Titulos[11], "nada");
  e->Cancela();
  h.step();

  // The header spells every city as the map's pin does.
  for (int L = 1; L <= 10; ++L) {
    e = abreLicao(L);
    // Read from the map under the chooser, so a city spelled differently in the scene and in the
    // title list fails here.
    const std::string pino =
        eng::ui::labelText(*h.find("Canvas/Mapa/Cidades/Cidade" + std::to_string(L) + "/Nome"));
    EXPECT_EQ(e->TxtTop->text, "Lesson " + std::to_string(L) + " - " + pino);
    e->Cancela();
    h.step();
  }
  EXPECT_EQ(lumira::NOMES_CIDADES[8], "Buenos Aires");

  e = abreLicao(0);
  EXPECT_EQ(e->TxtTop->text, "TUTORIAL - MIAMI");
  EXPECT_EQ(e->CampoDescricaoCidade->text,
            "It is the second most populous city in Florida, after Jacksonville, and the 44th in "
            "the country.");
  EXPECT_TRUE(ativo(e->BTuto));
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_FALSE(ativo(e->BtnsGames[k]));
    EXPECT_FALSE(ativo(e->Checks[k]));
  }
  EXPECT_FALSE(ativo(e->BtVoo));
}

TEST_F(Mapa, EveryCityButtonOpensItsOwnLessonAndTheChooserCoversTheMap) {
  menu = abreMapa();
  for (int licao = 0; licao <= 10; ++licao) {
    eng::GameObject* botao = h.find("Canvas/Mapa/Cidades/Cidade" + std::to_string(licao));
    ASSERT_NE(botao, nullptr) << licao;
    // click refuses a control that something else covers, so this also shows that no neighbouring
    // city or panel lies over the button.
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao)) << "city " << licao << " took no press";
    h.step();
    EXPECT_EQ(Estaticos::LESSON_ESCOLHIDA, licao);
    auto* e = h.get<EscolhaGame>("EscolhaGame");
    ASSERT_NE(e, nullptr) << licao;
    if (licao == 3) {
      EXPECT_EQ(e->TxtTop->text, "Lesson 3 - Bogota");
    }
    // While the chooser is open, the map under it takes no presses (Mexico City lies
    // outside the chooser's card, over its blocker only).
    EXPECT_FALSE(eng::ui::click(h.engine(), *h.find("Canvas/Mapa/Cidades/Cidade1")));
    // Opening a chooser happens on the map itself; the loader panel would mean that a scene change
    // had begun.
    EXPECT_EQ(h.find("Load"), nullptr);
    h.step();
    ASSERT_TRUE(eng::ui::click(h.engine(), *h.find("EscolhaGame/Cartao/Fechar")));
    h.step();
    EXPECT_EQ(h.find("EscolhaGame"), nullptr);
  }
}

TEST_F(Mapa, ChoosingATaskSetsItAndClosesTheChooser) {
  // Eight points in task 1 open task 2, which is what lets the press below be taken.
  grava(2, {8, 0, 0});
  EscolhaGame* e = abreLicao(2);
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(eng::ui::click(h.engine(), *e->BtnsGames[1]));
  h.step();
  // GAME_ATUAL counts tasks from 1, while BtnsGames counts from 0: button 1 sets task 2.
  EXPECT_EQ(Estaticos::GAME_ATUAL, 2);
  EXPECT_EQ(Estaticos::LESSON_ESCOLHIDA, 2);
  EXPECT_EQ(h.find("EscolhaGame"), nullptr);
  EXPECT_NE(h.find("Titulo"), nullptr) << "the task's instruction panel takes its place";
}

TEST_F(Mapa, ClosingAnimationStartsOnceWhenEverythingIsDone) {
  completaTudo();
  abreMapa();
  EXPECT_NE(h.find("Load"), nullptr) << "CenaFinal opens through the loader";
  // The flag is already stored while the loader is still up, so it does not depend on the
  // animation being watched to its end.
  EXPECT_EQ(h.store().getInt("jaMostrouFinalAna"), 1);
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "CenaFinal"; }, 3.0));

  // Every later visit offers the replay instead.
  menu = abreMapa();
  EXPECT_EQ(h.find("Load"), nullptr);
  EXPECT_TRUE(ativo(menu->BtnAnimFinal));
  // A second of waiting catches a closing animation that would start late, after the first frame
  // had looked right.
  h.advance(1.0);
  EXPECT_EQ(h.sceneName(), "Principal");
  EXPECT_EQ(menu->medalha->sprite.name, "medalhas-10");
}

TEST_F(Mapa, ClosingCheckWaitsForTheLastFlightOrTheLastTask) {
  struct Caso {
    bool sem3d;
    int vooFaltando;  // 0: none missing
    // Numbered as the stored points are: 13 is task 2 of lesson 3, 5 is task 1 of lesson 5, and 15
    // is the second task that lesson 5 does not have.
    int tarefaBaixa;  // a task key at 6; 0: none
    bool fecha;
  };
  const std::vector<Caso> casos = {
      {false, 7, 0, false}, {false, 5, 0, false}, {false, 0, 13, true},  // 3D looks at flights
      {true, 0, 13, false}, {true, 0, 5, false},  {true, 7, 0, true},
      {true, 0, 15, true},  // lesson 5 has no task 2 to wait for
  };
  for (auto& c : casos) {
    SCOPED_TRACE(testing::Message()
                 << "3D " << !c.sem3d << " flight " << c.vooFaltando << " task " << c.tarefaBaixa);
    // Also removes the "already shown" flag. Without this, a row after one that closed would find
    // the flag set and not start the animation.
    h.store().deleteAll();
    Estaticos::SEM3D = c.sem3d;
    completaTudo();
    if (c.vooFaltando) h.store().setInt(NomesPlayerPrefs::voo("Ana", c.vooFaltando), 0);
    if (c.tarefaBaixa) h.store().setInt(NomesPlayerPrefs::pontos("Ana", c.tarefaBaixa), 6);
    abreMapa();
    EXPECT_EQ(h.find("Load") != nullptr, c.fecha);
    EXPECT_EQ(h.store().getInt("jaMostrouFinalAna"), c.fecha ? 1 : 0);
    // Lets a loader that has started finish before the next row, so that its panel and scene
    // change do not reach that row. It ends at once when there is none.
    h.runUntil([&] { return h.find("Load") == nullptr; }, 3.0);
  }
}

TEST_F(Mapa, WhatIsNewSinceTheLastVisitHappensWithMotionAndOnlyOnce) {
  // visto: what the map had shown ("" never written); then the progress made since.
  const struct {
    const char* nome;
    const char* visto;
    std::vector<std::pair<int, Licao>> feito;
    bool rota;
    // The message expected on the map; nullptr means that none may appear.
    const char* aviso;
  } casos[] = {
      {"a player from before: the map as it is", "", {{1, {9, 9, 1}}}, false, nullptr},
      {"the first medal", "0;0;", {{1, {9, 9, 1}}}, true, "Your first medal!"},
      {"another medal", "1;1;", {{1, {9, 9, 1}}, {2, {8, 8, 1}}}, true, nullptr},
      {"the first flight", "0;0;", {{1, {9, 9, 1}}}, false, nullptr},  // see below
      {"nothing new", "1;1;", {{1, {9, 9, 1}}}, false, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    h.store().deleteAll();
    for (const auto& [licao, l] : c.feito) grava(licao, l);
    std::string visto = c.visto;
    // This row is picked out by its name, so renaming it in the table means changing the text here
    // too.
    bool soVoo = std::string(c.nome) == "the first flight";
    if (soVoo) {  // a flown tutorial, no medal yet
      // Undoes the progress from the table, leaving ten untouched lessons. The tutorial's flight
      // alone then makes the first flight, with no medal.
      for (int l = 1; l <= 10; ++l) grava(l, {});
      h.store().setInt(NomesPlayerPrefs::voo("Ana", 0), 1);
    }
    // An empty visto leaves the key unwritten, which is different from "0;0;": with no earlier
    // visit on record the progress is shown at rest, not as news.
    if (!visto.empty()) h.store().setString(NomesPlayerPrefs::mapaVisto("Ana"), visto);
    menu = abreMapa();
    ASSERT_NE(menu, nullptr);
    // The lesson added last is the one whose route and badge are animated: with lessons 1 and 2
    // done and one already seen, that is lesson 2.
    const int ultima = c.feito.back().first;
    h.step(2);
    if (c.rota) {
      EXPECT_FALSE(ativo(menu->ListaCidades[size_t(ultima)])) << "the badge waits for the route";
      h.advance(0.5);
      EXPECT_TRUE(ativo(h.findAny("Canvas/Mapa/AviaoRota"))) << "the airplane flies it";
    }
    h.advance(1.6);
    const auto* aviso = h.findAny("Canvas/Conquista");
    const char* esperado = soVoo ? "Your first flight! Well flown." : c.aviso;
    EXPECT_EQ(aviso->activeInHierarchy(), esperado != nullptr);
    if (esperado) {
      EXPECT_EQ(eng::ui::labelText(*h.findAny("Canvas/Conquista/Texto")), esperado);
    }
    h.advance(lumira::ConquistasNoMapa::kDuracao);
    EXPECT_FALSE(ativo(h.findAny("Canvas/Mapa/AviaoRota")));
    EXPECT_FALSE(aviso->activeInHierarchy()) << "every moment ends by itself";
    if (!soVoo) {
      EXPECT_TRUE(ativo(menu->ListaCidades[size_t(ultima)]));
    }
    // Finished lessons plus one again: two lessons give index 3. The flight-only row has none and
    // stays at index 1.
    EXPECT_EQ(menu->medalha->sprite, menu->Meldalhas[soVoo ? 1 : c.feito.size() + 1]);
    // No wake-up is scheduled any more, so no routine or tween from the show is still running.
    EXPECT_EQ(h.engine().nextWakeUp(), std::nullopt) << "and the map rests";
    const std::string agora = h.store().getString(NomesPlayerPrefs::mapaVisto("Ana"));
    // The medals shown, then the flights, each followed by ';'. Two finished lessons leave "2;2;"
    // and the tutorial flight alone leaves "0;1;". The player with nothing on record gets an entry
    // now as well.
    EXPECT_EQ(agora,
              soVoo ? "0;1;"
                    : std::to_string(c.feito.size()) + ";" + std::to_string(c.feito.size()) + ";");
    // The next visit shows the same progress at rest.
    menu = abreMapa();
    h.step(3);
    EXPECT_FALSE(ativo(h.findAny("Canvas/Mapa/AviaoRota")));
    EXPECT_FALSE(h.findAny("Canvas/Conquista")->activeInHierarchy());
    menu = nullptr;
  }
}

TEST_F(Mapa, TheLockOfTaskTwoOpensWhenFirstSeenOpen) {
  grava(2, {8, 0, 0});
  EscolhaGame* escolha = abreLicao(2);
  ASSERT_NE(escolha, nullptr);
  ASSERT_TRUE(escolha->Cadeado);
  EXPECT_TRUE(escolha->Cadeado->activeSelf()) << "the lock is there to open";
  EXPECT_TRUE(interagivel(escolha->BtnsGames[1])) << "and the task can be chosen meanwhile";
  // Long enough for the opening to finish. The same wait is used on lesson 3 below, where the lock
  // has to outlast it.
  h.advance(1.2);
  EXPECT_FALSE(escolha->Cadeado->activeSelf()) << "open: gone";
  escolha->Cancela();
  h.step();
  escolha = abreLicao(2);
  EXPECT_FALSE(escolha->Cadeado->activeSelf()) << "only the first time";
  escolha->Cancela();
  h.step();
  EscolhaGame* fechada = abreLicao(3);
  EXPECT_TRUE(fechada->Cadeado->activeSelf()) << "a closed task 2 keeps its lock";
  h.advance(1.2);
  EXPECT_TRUE(fechada->Cadeado->activeSelf());
}

TEST_F(Mapa, BackButtonOpensTheMenuThroughTheLoader) {
  abreMapa();
  // The loader panel is looked for without stepping a frame, so the press itself has to create it.
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.find("Canvas/Piloto/BtnVolta")));
  EXPECT_NE(h.find("Load"), nullptr);
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Menu"; }, 2.0));
}

TEST_F(Mapa, PinsSitWhereTheMapPictureDrawsTheirCities) {
  abreMapa();
  for (int licao = 0; licao < lumira::NUM_CIDADES; ++licao) {
    auto* pino = h.get<eng::ui::RectTransform>("Canvas/Mapa/Marcos/Ponto" + std::to_string(licao));
    ASSERT_NE(pino, nullptr) << licao;
    const auto p = lumira::mapa::cidade(licao);
    // Picture coordinates start at the top left with y downwards; the pin's are measured from the
    // centre with y upwards. So half the width is taken off x, and y is flipped: a point on the
    // top edge, y 0, belongs at ALTURA / 2.
    EXPECT_NEAR(pino->anchoredPosition.x, p.x - lumira::mapa::LARGURA / 2, 0.06) << licao;
    EXPECT_NEAR(pino->anchoredPosition.y, lumira::mapa::ALTURA / 2 - p.y, 0.06) << licao;
  }
  // The projection itself: the picture's top edge, centre line and bottom edge.
  EXPECT_NEAR(lumira::mapa::projeta({34.0, -77.0}).x, 640, 1e-9);
  EXPECT_NEAR(lumira::mapa::projeta({34.0, -77.0}).y, 0, 1e-9);
  EXPECT_NEAR(lumira::mapa::projeta({-57.0, -100.0}).y, 720, 1e-9);
  // Sao Paulo lies east of Asuncion and both south of Lima.
  EXPECT_GT(lumira::mapa::cidade(5).x, lumira::mapa::cidade(6).x);
  // In picture coordinates y grows towards the south, so the more southerly city has the larger
  // value.
  EXPECT_GT(lumira::mapa::cidade(6).y, lumira::mapa::cidade(4).y);
}

// On a real screen: the map picture, the pins and the revealed route as a player sees
// them. Without a display the test runs itself again under a private X server;
// LUMIRA_RENDER_SHOTS=folder keeps the pictures for a person to look at.
class MapaNaTela : public lumira::test::OnScreenTest {
 protected:
  MapaNaTela() : OnScreenTest("mapa") {}
  void SetUp() override {
    OnScreenTest::SetUp();
    // Comes after the base class's SetUp and before any scene is loaded, so the first map already
    // shows this player.
    Estaticos::USUARIOEMJOGO = "Ana";
  }
  Foto foto(const char* nome) { return OnScreenTest::foto(nome, 3); }
  // Where a picture point of the map lands in the window.
  eng::Vec2 noMapa(double x, double y) {
    // Takes the picture's rectangle from the loaded scene, so the map has to be open. Scaling from
    // it keeps the sample points right whatever the window's size: a point halfway across the
    // picture lands halfway across the rectangle.
    const auto r = eng::ui::rectOnScreen(*h->find("Canvas/Mapa/Fundo"));
    return {float(r->min.x + (r->max.x - r->min.x) * x / lumira::mapa::LARGURA),
            float(r->min.y + (r->max.y - r->min.y) * y / lumira::mapa::ALTURA)};
  }
  eng::Vec2 centro(const std::string& caminho) { return eng::ui::screenCenter(*h->find(caminho)); }
  // The gold of a won city's ring, the green of the land, the blue of the sea.
  static bool dourado(const uint8_t* p) { return p[0] > 230 && p[1] > 170 && p[2] < 120; }
  // A gold pixel can pass this as well, since its green is also high and well above its blue. Use
  // it at points away from the rings.
  static bool terra(const uint8_t* p) { return p[1] > p[2] + 20 && p[1] > 180; }
  static bool mar(const uint8_t* p) { return p[2] > 230 && p[2] > p[0] + 10; }
};

TEST_F(MapaNaTela, ProgressShowsOnTheMap) {
  // When the test has run itself again under the private X server, the checks were made in that
  // run and there is nothing left to do in this one.
  if (rerun) return;
  const std::string anel = "Canvas/Mapa/Cidades/Cidade3/Conquista/Anel";
  ASSERT_TRUE(h->loadScene("Principal"));
  Foto nova = foto("mapa-novo.png");
  // An empty picture has no pixels to sample, so the test stops here before reading any.
  ASSERT_GT(nova.w, 0);
  EXPECT_TRUE(terra(nova.at(noMapa(860, 330)))) << "the interior of Brazil is land";
  EXPECT_TRUE(mar(nova.at(noMapa(300, 500)))) << "the Pacific is sea";
  const auto bogota = lumira::mapa::cidade(3);
  EXPECT_FALSE(dourado(nova.at(noMapa(bogota.x, bogota.y))));

  for (int l = 1; l <= 5; ++l) {
    h->store().setInt(NomesPlayerPrefs::pontos("Ana", l), 9);
    h->store().setInt(NomesPlayerPrefs::pontos("Ana", l + 10), 8);
    h->store().setInt(NomesPlayerPrefs::voo("Ana", l), 1);
  }
  // Progress is read as the map loads, so the points written above show only after loading it
  // again.
  ASSERT_TRUE(h->loadScene("Principal"));
  Foto meio = foto("mapa-meio.png");
  EXPECT_TRUE(dourado(meio.at(centro(anel)))) << "a won city wears its gold ring";
  EXPECT_FALSE(dourado(meio.at(noMapa(lumira::mapa::cidade(8).x, lumira::mapa::cidade(8).y))));

  h->engine().find("Principal")->get<MenuGame>()->ChamaJogo(3);
  foto("escolha.png");

  for (int l = 6; l <= 10; ++l) {
    h->store().setInt(NomesPlayerPrefs::pontos("Ana", l), 10);
    h->store().setInt(NomesPlayerPrefs::pontos("Ana", l + 10), 10);
    h->store().setInt(NomesPlayerPrefs::voo("Ana", l), 1);
  }
  // With everything done, the map would otherwise start the closing animation and leave before the
  // picture is taken.
  h->store().setInt("jaMostrouFinalAna", 1);
  ASSERT_TRUE(h->loadScene("Principal"));
  Foto completo = foto("mapa-completo.png");
  const auto ba = lumira::mapa::cidade(8);
  EXPECT_TRUE(dourado(completo.at(noMapa(ba.x, ba.y))) ||
              dourado(completo.at(centro("Canvas/Mapa/Cidades/Cidade8/Conquista/Anel"))));
  EXPECT_TRUE(eng::ui::isVisible(*h->find("Canvas/Botoes/BtnAnimFinal")));
}

TEST_F(MapaNaTela, TheLongestNameFitsEveryPlaceItIsShown) {
  if (rerun) return;
  // The last two names are fourteen characters long: one is made of the wide letter W, the other
  // is an ordinary name with a space.
  for (const char* nome : {"Anna", "WWWWWWWWWWWWWW", "Maximiliano Jr"}) {
    SCOPED_TRACE(nome);
    Estaticos::USUARIOEMJOGO = nome;
    auto confere = [&](const char* onde) {
      h->step(2);
      const auto t = lumira::test::textoDesenhado(h->engine(), *h->findAny(onde));
      EXPECT_TRUE(t.cabe()) << onde << ": " << t.texto << " is " << t.largura << " px in "
                            << t.caixa;
      // The width alone is not enough: a name cut short would fit its box too, so the drawn text
      // has to equal the whole name.
      EXPECT_EQ(t.texto, nome) << onde << ": fourteen characters fit whole";
    };
    ASSERT_TRUE(h->loadScene("Principal"));
    confere("Canvas/Piloto/Nome");
    ASSERT_TRUE(h->loadScene("Print"));
    confere("Canvas/Folha/Nome");
    // The list of players separates names with commas and ends with one, so this makes a list of
    // one player, who then appears as the first entry, Usu1.
    h->store().setString("usuario_usuarios", std::string(nome) + ",");
    ASSERT_TRUE(h->loadScene("Menu"));
    // The menu's buttons take about this long to be shown after the scene loads.
    h->advance(3.5);
    ASSERT_TRUE(h->call("Menu", "ControleMenu", "ClicouPlayLoad", eng::EventArg::ofBool(true)));
    confere("Usu1/Label");
  }
}

}  // namespace
