// The flight tutorial through the real "Tutorial" scene on the stepped clock: its pages,
// the guided flight from the marked area through the rings and back, the stopped time on
// the waiting panels, the airplane it flies when opened from the map, and the flight
// controls help that every flight scene carries (time stopped while it is open).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object.h"
#include "flight/aviao.h"
#include "flight/componentes_voo.h"
#include "flight/controle_desafio.h"
#include "flight/move_aviao.h"
#include "flight/tuto.h"
#include "platform/input.h"
#include "shell/dialogo.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "ui/query.h"
#include "ui/text.h"

namespace {

using lumira::Dialogo;
using lumira::Estaticos;
using lumira::MoveAviao;
using lumira::Tuto;
using lumira::test::AppHarness;

const std::string kTelas = "Tutorial/Moldura/Cartao/Telas/";

class Tutorial : public ::testing::Test {
 protected:
  AppHarness h{{.loadFirstScene = false}};

  // Opened from the map: no chooser ran, Portuguese picked on the map, lesson 4 open.
  void abre(bool comRegistro = false) {
    Estaticos::USUARIOEMJOGO = "Ana";
    Estaticos::IDIOMA = 0;
    Estaticos::LESSON_ESCOLHIDA = 4;
    if (comRegistro) {
      Estaticos::Aviao_Escolido = 3;
      Estaticos::aviao = lumira::Aviao::doModelo(3);
    }
    ASSERT_TRUE(h.loadScene("Tutorial"));
    h.step(2);
    ASSERT_NE(tuto(), nullptr);
  }
  Tuto* tuto() { return h.get<Tuto>("Tutorial"); }
  eng::GameObject* aviao() { return h.find("Voo/airplane"); }
  MoveAviao* voo() { return aviao()->get<MoveAviao>(); }
  eng::Input& teclas() { return *h.engine().service<eng::Input>(); }
  float escala() { return h.engine().clock().timeScale; }
  bool visivel(const std::string& caminho) {
    eng::GameObject* o = h.findAny(caminho);
    return o && eng::ui::isVisible(*o);
  }
  bool ativo(const std::string& caminho) {
    eng::GameObject* o = h.findAny(caminho);
    return o && o->activeInHierarchy();
  }
  std::string texto(const std::string& caminho) {
    return h.findAny(caminho)->get<eng::ui::Text>()->text;
  }
  std::string torre() {
    eng::GameObject* t = lumira::Torre::torre.get();
    eng::GameObject* rotulo = t ? t->child("Cartao/Texto") : nullptr;
    return rotulo ? rotulo->get<eng::ui::Text>()->text : "";
  }
  void clica(const std::string& caminho) {
    ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny(caminho))) << caminho;
    h.step();
  }
  void proximo() { clica("Tutorial/Moldura/Cartao/BtnAvanca"); }
  // Puts the airplane on a point (level, heading +z, at a speed) and lets a frame run.
  void leva(eng::Vec3 onde, float speed = 0) {
    aviao()->setPosition(onde);
    aviao()->setRotation({1, 0, 0, 0});
    voo()->speed = speed;
    h.step();
  }
  eng::Vec3 posicao(const std::string& caminho) { return h.findAny(caminho)->position(); }
};

TEST_F(Tutorial, PagesGoForwardAndBackInEnglishAndBackStaysOnTheFirst) {
  abre();
  EXPECT_EQ(tuto()->idex, 0);
  EXPECT_EQ(texto("Tutorial/Moldura/Cartao/TxtPri"),
            "In this tutorial you will learn some basic game commands.")
      << "English, whatever the map's language";
  EXPECT_FALSE(visivel("Tutorial/Moldura/Cartao/BtnVolta"));
  ASSERT_TRUE(h.call("Tutorial", "Tuto", "Avanca", eng::EventArg::ofBool(false)));
  EXPECT_EQ(tuto()->idex, 0);
  EXPECT_TRUE(visivel("Tutorial/Moldura"));

  // Each page: the panel shown, one of its labels, and no other panel.
  struct Pagina {
    const char* painel;
    const char* rotulo;
    const char* texto;
  };
  const std::vector<Pagina> paginas = {
      {"Controles", "Controles/BoxDesk/Teclas/Texto",
       "Use the keys: \nCtrl to accelerate; \nAlt to brake;"},
      {"Instrumentos", "Instrumentos/Horizonte/Texto", "Artificial horizon indicator"},
      {"Comeco", "Comeco/Texto", "Let's get started. \nTake the plane to the designated area."}};
  for (size_t k = 0; k < paginas.size(); ++k) {
    proximo();
    EXPECT_EQ(tuto()->idex, int(k) + 1);
    for (size_t j = 0; j < paginas.size(); ++j)
      EXPECT_EQ(visivel(kTelas + paginas[j].painel), j == k) << paginas[j].painel;
    EXPECT_EQ(texto(kTelas + paginas[k].rotulo), paginas[k].texto);
    EXPECT_EQ(texto("Tutorial/Moldura/Cartao/TxtPri"), "");
    EXPECT_TRUE(visivel("Tutorial/Moldura/Cartao/BtnVolta"));
    EXPECT_FALSE(visivel("Tutorial/Dica")) << "the taxiing hint is not over the pages";
  }
  // On a desktop the keyboard's pictures, not the sticks'.
  EXPECT_FALSE(ativo(kTelas + "Controles/BoxMobile"));
  clica("Tutorial/Moldura/Cartao/BtnVolta");
  EXPECT_EQ(tuto()->idex, 2);
  EXPECT_TRUE(visivel(kTelas + "Instrumentos"));
  EXPECT_EQ(Estaticos::IDIOMA, 1);
  EXPECT_EQ(escala(), 1) << "the pages do not stop the time";
}

TEST_F(Tutorial, WithoutATuningRecordItFliesAirplaneZeroAndWithOneTheChosenAirplane) {
  abre();
  EXPECT_EQ(Estaticos::aviao.VELOCIDADE_MAXIMA, 800);
  EXPECT_EQ(Estaticos::aviao.ForcaPropurcao, 100);
  EXPECT_EQ(Estaticos::aviao.ALTITUDE_MAXIMA, 300);
  EXPECT_NE(aviao()->child("Aviao0"), nullptr) << "airplane 0's model";
  EXPECT_EQ(Estaticos::LESSON_ESCOLHIDA, 0) << "the tutorial is lesson 0";

  abre(true);
  EXPECT_EQ(Estaticos::aviao.VELOCIDADE_MAXIMA, lumira::Aviao::doModelo(3).VELOCIDADE_MAXIMA);
  EXPECT_EQ(Estaticos::Aviao_Escolido, 3);
}

TEST_F(Tutorial, TheGuidedFlightFromTheMarkThroughTheRingsInOrderAndBackToTheMark) {
  abre();
  for (int i = 0; i < 4; ++i) proximo();
  ASSERT_EQ(tuto()->idex, 4);
  EXPECT_FALSE(visivel("Tutorial/Moldura"));
  EXPECT_TRUE(ativo("Seta1"));
  // No panel while taxiing, but a strip over the flight says what to do and with which keys.
  EXPECT_TRUE(visivel("Tutorial/Dica"));
  EXPECT_EQ(texto("Tutorial/Dica/Texto"),
            "Take the plane to the designated area.\n"
            "Ctrl accelerates, Alt brakes, the arrow keys steer.");
  // Climbing before the take-off step skips nothing: only step 6 looks at the height.
  leva({300, 40, 0}, 600);
  h.advance(0.5);
  EXPECT_EQ(tuto()->idex, 4);
  EXPECT_EQ(voo()->gameover, 0) << "the tutorial has no altitude rules";

  // Taxi to the marked area: the airplane stops and the time with it.
  leva({0, 0.1f, -720});
  teclas().keyDown("lctrl");
  ASSERT_TRUE(h.runUntil([&] { return tuto()->idex == 5; }, 15));
  teclas().keyUp("lctrl");
  EXPECT_EQ(escala(), 0);
  EXPECT_TRUE(visivel(kTelas + "Espera"));
  EXPECT_FALSE(visivel("Tutorial/Dica")) << "the hint goes once the area is reached";
  EXPECT_EQ(texto(kTelas + "Espera/Texto"),
            "Wait until you are cleared to fly.\nAll control tower instructions must be followed.");
  EXPECT_FALSE(visivel("Tutorial/Moldura/Cartao/BtnVolta"));
  const eng::Vec3 parado = aviao()->position();
  teclas().keyDown("lctrl");
  h.step(60);
  teclas().keyUp("lctrl");
  EXPECT_EQ(aviao()->position(), parado) << "nothing moves while the time stands still";
  EXPECT_EQ(voo()->speed, 0);
  // Back to step 4: the airplane is still on the area, so step 5 comes again at once.
  ASSERT_TRUE(h.call("Tutorial", "Tuto", "Avanca", eng::EventArg::ofBool(false)));
  h.step();
  EXPECT_EQ(tuto()->idex, 5);

  proximo();
  EXPECT_EQ(tuto()->idex, 6);
  EXPECT_EQ(escala(), 1);
  EXPECT_EQ(torre(), Dialogo::DLG_DECOLA);
  leva(parado + eng::Vec3(0, 25, 30), 600);
  EXPECT_EQ(tuto()->idex, 7);
  EXPECT_EQ(torre(), "") << "the tower's box goes";
  EXPECT_EQ(escala(), 0);
  EXPECT_TRUE(visivel(kTelas + "Argolas"));
  EXPECT_EQ(texto(kTelas + "Argolas/Texto"), "Follow the arrow and find the rings.");
  proximo();
  EXPECT_EQ(escala(), 1);

  // The rings in order: only the ring shown moves the tutorial on, and the arrow faces it.
  auto seta = [&] { return h.find("Voo/airplane/SetaAviao")->get<lumira::SegueObjeto>(); };
  for (int k = 0; k < 3; ++k) {
    const std::string argola = "Argolas/Argola" + std::to_string(k);
    EXPECT_EQ(tuto()->idex, 8 + k);
    EXPECT_TRUE(ativo(argola));
    EXPECT_EQ(seta()->ObjetoASerSeguido.get(), h.findAny(argola));
    if (k < 2) {
      leva(posicao("Argolas/Argola" + std::to_string(k + 1)), 600);
      EXPECT_EQ(tuto()->idex, 8 + k) << "the next ring is not there yet";
    }
    leva(posicao(argola) + eng::Vec3(0, 3, -6), 600);
    EXPECT_FALSE(ativo(argola));
  }
  EXPECT_EQ(tuto()->idex, 11);
  EXPECT_EQ(torre(), Dialogo::DLG_POUSO);
  EXPECT_TRUE(ativo("Seta1"));
  EXPECT_EQ(seta()->ObjetoASerSeguido.get(), h.findAny("Seta1"));

  // Down on the area: done, the airplane stops, OK goes to the map.
  leva(posicao("Seta1") + eng::Vec3(0, 0.1f, 8), 300);
  EXPECT_EQ(tuto()->idex, 12);
  EXPECT_EQ(voo()->speed, 0);
  EXPECT_EQ(torre(), "");
  ASSERT_TRUE(h.findAny("Dialogo"));
  EXPECT_EQ(Dialogo::DLG(), Tuto::DLG_TUTORIAL);
  ASSERT_TRUE(h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1)));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 5));
  EXPECT_EQ(escala(), 1);
}

TEST_F(Tutorial, LeavingWhileTheTimeIsStoppedGivesItBackAndACrashStartsTheTutorialAgain) {
  abre();
  for (int i = 0; i < 4; ++i) proximo();
  leva(posicao("Seta1"));
  ASSERT_EQ(tuto()->idex, 5);
  ASSERT_EQ(escala(), 0);
  // The panel covers the flight's own exit button; the tutorial's exit still works.
  ASSERT_TRUE(h.call("Tutorial", "Tuto", "volta"));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 5));
  EXPECT_EQ(escala(), 1);

  abre();
  for (int i = 0; i < 4; ++i) proximo();
  // Into the control tower beside the runway.
  leva(posicao("Voo/Aeroporto01/Torre") + eng::Vec3(0, 10, 0), 300);
  ASSERT_TRUE(h.runUntil([&] { return h.findAny("Dialogo") != nullptr; }, 1));
  EXPECT_EQ(Dialogo::DLG(), Dialogo::DLG_TRY);
  ASSERT_TRUE(h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1)));
  ASSERT_TRUE(h.runUntil([&] { return tuto() && tuto()->idex == 0 && !h.findAny("Dialogo"); }, 5));
  EXPECT_EQ(h.sceneName(), "Tutorial");
}

// Every flight scene: the help button opens the controls' help and stops the time; closing
// it lets the flight go on. Over the tutorial's own stop the time stays stopped.
TEST(AjudaNoVoo, TheHelpPanelStopsTheTimeInEveryFlightScene) {
  AppHarness h{{.loadFirstScene = false}};
  std::vector<std::string> cenas = {"Tutorial"};
  for (int n = 0; n <= 10; ++n) cenas.push_back("Game_" + std::to_string(n));
  for (const std::string& cena : cenas) {
    SCOPED_TRACE(cena);
    Estaticos::LESSON_ESCOLHIDA = 1;
    Estaticos::aviao = lumira::Aviao::doModelo(0);
    ASSERT_TRUE(h.loadScene(cena));
    h.step(2);
    eng::GameObject* botao = h.findAny("Voo/Help/BtnAjuda");
    ASSERT_NE(botao, nullptr);
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao));
    h.step();
    EXPECT_EQ(h.engine().clock().timeScale, 0);
    EXPECT_TRUE(eng::ui::isVisible(*h.findAny("Voo/Help/Painel")));
    const double antes = h.engine().clock().time;
    h.step(30);
    EXPECT_EQ(h.engine().clock().time, antes);
    ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Voo/Help/Painel/Cartao/Fecha")));
    h.step();
    EXPECT_EQ(h.engine().clock().timeScale, 1);
    EXPECT_FALSE(eng::ui::isVisible(*h.findAny("Voo/Help/Painel")));
  }
  // The tutorial's waiting panel keeps its stop when the help closes over it.
  ASSERT_TRUE(h.loadScene("Tutorial"));
  h.step(2);
  Tuto* tuto = h.get<Tuto>("Tutorial");
  tuto->idex = 5;
  tuto->Acao();
  ASSERT_EQ(h.engine().clock().timeScale, 0);
  ASSERT_TRUE(h.call("Voo/Help", "Help", "ClicouHelp"));
  ASSERT_TRUE(h.call("Voo/Help", "Help", "ClicouHelp"));
  EXPECT_EQ(h.engine().clock().timeScale, 0);
}

}  // namespace
