// The course played end to end as the tester, through the real screens and their
// buttons: a player is created on the roster, tasks are opened from the map, points
// are reported on the tester screen, and each visit to the map shows what they earned.
#include <gtest/gtest.h>

#include <string>

#include "course/conquistas.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;

class CourseAsTester : public ::testing::Test {
 protected:
  eng::GameObject& obj(const std::string& path) {
    eng::GameObject* o = h.findAny(path);
    EXPECT_NE(o, nullptr) << path;
    static eng::GameObject missing("missing");
    return o ? *o : missing;
  }
  bool shown(const std::string& path) { return eng::ui::isVisible(obj(path)); }
  bool active(const std::string& path) { return eng::ui::isInteractable(obj(path)); }
  void press(const std::string& path) {
    h.step();  // laid out before it is pressed
    ASSERT_TRUE(eng::ui::click(h.engine(), obj(path))) << path << " did not take the press";
    h.step();
  }
  void waitFor(const std::string& scene) {
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == scene; }, 10))
        << "still in " << h.sceneName();
    h.step(2);
  }
  // On the roster: a new player, with or without 3D flights.
  void createPlayer(const std::string& name, bool with3d) {
    h.loadScene("Menu");
    h.advance(3.1);  // the main buttons appear after 3 s
    press("ClicouPlayNew");
    if (!with3d) press("Botao3D");
    h.get<eng::ui::InputField>("Usuario")->setText(name);
    press("ClicouNew");
    waitFor("Principal");
  }
  // From the map: a lesson's task reported with some points on the tester screen.
  void report(int lesson, int task, int points) {
    press("Cidade" + std::to_string(lesson));
    press("EscolhaGame/Cartao/Acoes/Task" + std::to_string(task));
    press("Titulo/Cartao/Botoes/ClicouVai");
    waitFor("GameTeste");
    h.get<eng::ui::InputField>("Canvas/Cartao/Pontos")->setText(std::to_string(points));
    press("Canvas/Cartao/Clicou");
    ASSERT_NE(h.find("Score"), nullptr) << "the result panel opens";
    EXPECT_EQ(eng::ui::labelText(obj("Score/Cartao/Placar/Pontos")), std::to_string(points));
  }
  void backToMap() {
    press("Score/Cartao/Botoes/BOk");
    waitFor("Principal");
  }
  std::string medalPicture() {
    return obj("Canvas/Medalhas/Imagem").get<eng::ui::Image>()->sprite.name;
  }
  bool cityRevealed(int i) {
    return shown("Canvas/Mapa/Cidades/Cidade" + std::to_string(i) + "/Conquista");
  }
  bool routeRevealed(int i) { return shown("Canvas/Mapa/Rotas/Rota" + std::to_string(i)); }
  int stored(const std::string& key) { return h.store().getInt(key); }

  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(CourseAsTester, WithFlightsTasksOpenInTurnAndTheMapRevealsCompleteLessons) {
  createPlayer("qz58", true);  // the tester code in small letters is the tester too
  EXPECT_FALSE(cityRevealed(3));
  EXPECT_FALSE(routeRevealed(3));
  EXPECT_TRUE(routeRevealed(11)) << "the start is always shown";
  EXPECT_EQ(medalPicture(), "medalhas-0");

  report(3, 1, 6);
  EXPECT_TRUE(shown("Score/Cartao/TryAgain"));
  EXPECT_FALSE(shown("Score/Cartao/Botoes/BVoo"));
  backToMap();
  press("Cidade3");
  EXPECT_FALSE(active("EscolhaGame/Cartao/Acoes/Task2")) << "6 keeps task 2 closed";
  EXPECT_FALSE(shown("EscolhaGame/Cartao/Acoes/Task1/Check"));
  press("EscolhaGame/Cartao/Fechar");

  report(3, 1, 7);
  EXPECT_FALSE(shown("Score/Cartao/TryAgain"));
  EXPECT_FALSE(shown("Score/Cartao/Medalha")) << "a passed task 1 earns no medal";
  EXPECT_FALSE(shown("Score/Cartao/Botoes/BVoo"));
  backToMap();
  EXPECT_EQ(stored("qz58usuariopontos_didaticos_3"), 7);
  press("Cidade3");
  EXPECT_TRUE(active("EscolhaGame/Cartao/Acoes/Task2"));
  EXPECT_TRUE(shown("EscolhaGame/Cartao/Acoes/Task1/Check"));
  press("EscolhaGame/Cartao/Fechar");

  report(3, 2, 8);
  EXPECT_FALSE(shown("Score/Cartao/Medalha")) << "the medal waits for the flight";
  EXPECT_TRUE(shown("Score/Cartao/Botoes/BVoo"));
  backToMap();
  EXPECT_EQ(stored("qz58usuariopontos_didaticos_13"), 8);
  EXPECT_FALSE(cityRevealed(3)) << "the lesson waits for its flight";
  press("Cidade3");
  EXPECT_TRUE(shown("EscolhaGame/Cartao/Acoes/Task2/Check"));
  EXPECT_TRUE(shown("EscolhaGame/Cartao/Acoes/BtVoo"));
  press("EscolhaGame/Cartao/Fechar");

  // The flight lands (the flight screens store this flag).
  h.store().setInt(NomesPlayerPrefs::voo("qz58", 3), 1);
  h.loadScene("Principal");
  h.step(2);
  h.advance(lumira::ConquistasNoMapa::kDuracao);  // the new medal arrives with its motion
  EXPECT_TRUE(cityRevealed(3));
  EXPECT_TRUE(routeRevealed(3));
  EXPECT_FALSE(cityRevealed(4));
  EXPECT_EQ(medalPicture(), "medalhas-1");

  // Everything done: the closing animation opens once by itself, then the replay button.
  for (int l = 1; l <= 10; ++l) {
    h.store().setInt(NomesPlayerPrefs::pontos("qz58", l), 9);
    if (l != 5) h.store().setInt(NomesPlayerPrefs::pontos("qz58", l + 10), 9);
    h.store().setInt(NomesPlayerPrefs::voo("qz58", l), 1);
  }
  h.loadScene("Principal");
  waitFor("CenaFinal");
  EXPECT_EQ(stored("jaMostrouFinalqz58"), 1);
  h.loadScene("Principal");
  h.step(2);
  h.advance(1);
  EXPECT_EQ(h.sceneName(), "Principal");
  EXPECT_TRUE(shown("Canvas/Botoes/BtnAnimFinal"));
  EXPECT_EQ(medalPicture(), "medalhas-10");
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(cityRevealed(i)) << i;
}

TEST_F(CourseAsTester, WithoutFlightsEverythingIsOpenAndNoFlightIsOffered) {
  createPlayer("QZ58", false);
  EXPECT_TRUE(Estaticos::SEM3D);
  EXPECT_EQ(stored("QZ58"), 0) << "the player's 3D flag";
  for (int i = 1; i <= 10; ++i) {
    EXPECT_FALSE(cityRevealed(i)) << "nothing done yet " << i;
    EXPECT_TRUE(routeRevealed(i)) << i;
  }
  press("Cidade3");
  EXPECT_TRUE(active("EscolhaGame/Cartao/Acoes/Task2")) << "task 2 is open from the first visit";
  EXPECT_EQ(stored("QZ58voo_3"), 1) << "opening a lesson counts as its flight";
  press("EscolhaGame/Cartao/Fechar");

  report(3, 2, 8);
  EXPECT_FALSE(shown("Score/Cartao/Medalha"));
  EXPECT_FALSE(shown("Score/Cartao/Botoes/BVoo"));
  backToMap();

  // Every task at 7 or more (lesson 5 has only its first): the finale, once.
  for (int n = 1; n <= 20; ++n)
    h.store().setInt(NomesPlayerPrefs::pontos("QZ58", n), n == 15 ? 0 : 7);
  h.loadScene("Principal");
  waitFor("CenaFinal");
  h.loadScene("Principal");
  h.step(2);
  h.advance(1);
  EXPECT_EQ(h.sceneName(), "Principal");
  EXPECT_TRUE(shown("Canvas/Botoes/BtnAnimFinal"));
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(cityRevealed(i)) << i;
  EXPECT_EQ(medalPicture(), "medalhas-10");
}

}  // namespace
