// Escape on the real screens: it closes the top-most panel or dialog (the message box
// answers No, or OK), goes back on a screen that has a back button, and never quits.
#include <gtest/gtest.h>

#include <string>

#include "platform/app_services.h"
#include "platform/input.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;

// Each test drives its own app through the harness: keys enter through the input service and
// clicks through eng::ui, and the outcome is read back from the scene's objects.
class Escape : public ::testing::Test {
 protected:
  void SetUp() override { Estaticos::USUARIOEMJOGO = "Ana"; }
  // One full press: a step with the key down, then a step after its release, so a second esc()
  // counts as a new press and not as a held key.
  void esc() {
    auto* in = h.engine().service<eng::Input>();
    in->keyDown("escape");
    h.step();
    in->keyUp("escape");
    h.step();
  }
  // A missing object counts as not visible, so EXPECT_FALSE on this also passes for a wrong path;
  // the tests first assert that the same path is visible.
  bool visivel(const std::string& caminho) {
    eng::GameObject* o = h.findAny(caminho);
    return o && eng::ui::isVisible(*o);
  }
  // A failed ASSERT here leaves only this helper, not the test that called it, so the tests check
  // the opened panel themselves afterwards.
  void aperta(const std::string& caminho) {
    eng::GameObject* o = h.findAny(caminho);
    ASSERT_NE(o, nullptr) << caminho;
    ASSERT_TRUE(eng::ui::click(h.engine(), *o)) << caminho;
    h.step(2);
  }
  // A quit can be asked of the engine or of the app services; either one counts, and a missing
  // service counts as not asked.
  bool pediuSair() {
    auto* s = h.engine().service<eng::AppServices>();
    return h.engine().quitRequested() || (s && s->quitRequested());
  }
  bool chega(const char* cena) {
    return h.runUntil([&] { return h.sceneName() == cena; }, 3.0);
  }

  // Built before SetUp runs, hence no first scene: the player's name is set before a test loads
  // its own scene.
  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(Escape, OnTheRosterItClosesEachPanelAndNeverQuits) {
  ASSERT_TRUE(h.loadScene("Menu"));
  h.advance(3.5);
  esc();
  EXPECT_EQ(h.sceneName(), "Menu") << "nothing to close: nothing happens";
  EXPECT_FALSE(pediuSair());
  for (const char* abre : {"ClicouPlayNew", "ClicouPlayLoad", "ChamaCreditos"}) {
    SCOPED_TRACE(abre);
    const std::string painel = std::string(abre) == "ClicouPlayNew"    ? "PainelNew"
                               : std::string(abre) == "ClicouPlayLoad" ? "PainelLoad"
                                                                       : "GO_Creditos";
    aperta(abre);
    ASSERT_TRUE(visivel(painel));
    esc();
    EXPECT_FALSE(visivel(painel));
  }
  // Settings, then its logout question: Escape answers No, then closes the panel.
  aperta("ChamaConfig");
  // Config and Dialogo are checked by whether they exist, while the panels above are checked by
  // visibility.
  ASSERT_NE(h.find("Config"), nullptr);
  aperta("Config/Cartao/Logout");
  ASSERT_NE(h.find("Dialogo"), nullptr);
  esc();
  EXPECT_EQ(h.find("Dialogo"), nullptr);
  EXPECT_NE(h.find("Config"), nullptr) << "one Escape, one panel";
  EXPECT_EQ(h.store().getInt("priAcesso"), 1) << "nothing erased";
  esc();
  EXPECT_EQ(h.find("Config"), nullptr);
  EXPECT_FALSE(pediuSair());
  EXPECT_EQ(h.sceneName(), "Menu");
}

TEST_F(Escape, OnTheMapItClosesThePanelsThenGoesBack) {
  ASSERT_TRUE(h.loadScene("Principal"));
  h.step();
  aperta("Cidade3");
  ASSERT_NE(h.find("EscolhaGame"), nullptr);
  aperta("EscolhaGame/Cartao/Acoes/Task1");
  ASSERT_NE(h.find("Titulo/Cartao"), nullptr);
  esc();
  EXPECT_EQ(h.find("Titulo/Cartao"), nullptr) << "the instruction panel closes";
  // The chooser is opened afresh, so that this Escape has the chooser itself on top.
  aperta("Cidade3");
  esc();
  EXPECT_EQ(h.find("EscolhaGame"), nullptr) << "the task chooser closes";
  aperta("Canvas/Botoes/BtnAjuda");
  ASSERT_TRUE(visivel("Help/Painel"));
  esc();
  EXPECT_FALSE(visivel("Help/Painel"));
  EXPECT_EQ(h.engine().clock().timeScale, 1.f) << "the help gives the time back";
  EXPECT_EQ(h.sceneName(), "Principal");
  esc();
  EXPECT_TRUE(chega("Menu")) << "the map's back button";
}

TEST_F(Escape, OnScreensWithABackButtonItGoesBack) {
  for (const char* cena : {"Print", "GameTeste"}) {
    SCOPED_TRACE(cena);
    ASSERT_TRUE(h.loadScene(cena));
    h.step();
    esc();
    EXPECT_TRUE(chega("Principal"));
  }
  // The result panel over an exercise: Escape is its OK.
  ASSERT_TRUE(h.loadScene("GameTeste"));
  h.step();
  // The scene was loaded directly and not chosen on the map, so the lesson and game are set by
  // hand before the points are sent.
  Estaticos::LESSON_ESCOLHIDA = 3;
  Estaticos::GAME_ATUAL = 1;
  h.get<eng::ui::InputField>("Canvas/Cartao/Pontos")->setText("4");
  aperta("Canvas/Cartao/Clicou");
  ASSERT_NE(h.find("Score/Cartao"), nullptr);
  esc();
  EXPECT_TRUE(chega("Principal"));
  EXPECT_FALSE(pediuSair());
}

}  // namespace
