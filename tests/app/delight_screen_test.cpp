// The moments that reward a student, on a real window: the map's new route with its
// airplane and the first-medal banner, and a perfect result. The pictures are kept with
// LUMIRA_RENDER_SHOTS for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "course/conquistas.h"
#include "course/score.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/screen_app.h"
#include "support/text_fit.h"
#include "ui/query.h"

namespace {

using lumira::Estaticos;
using lumira::NomesPlayerPrefs;

class MomentosNaTela : public lumira::test::OnScreenTest {
 protected:
  MomentosNaTela() : OnScreenTest("moments") {}
  // Pixels of text inside an object's rectangle on the picture: dark ones, or with
  // blue the text colour.
  int escuros(const Foto& f, const char* caminho, bool azul = false) {
    // A missing object, an empty picture or an object without a rectangle gives 0, so the minimum
    // counts in the tests fail instead of passing by accident. A pixel is dark when its channels
    // add up to less than 330: 100, 110, 110 counts and 120, 120, 120 does not. With azul, blue
    // must exceed red by more than 60.
    eng::GameObject* o = h->find(caminho);
    EXPECT_NE(o, nullptr) << caminho;
    if (!o || f.w == 0) return 0;
    const auto r = eng::ui::rectOnScreen(*o).value_or(eng::ui::ScreenRect{});
    int n = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x) {
        const uint8_t* p = f.at(x, y);
        n += azul ? p[2] > p[0] + 60 : p[0] + p[1] + p[2] < 3 * 110;
      }
    return n;
  }
};

TEST_F(MomentosNaTela, TheFirstMedalDrawsItsRouteThenSaysSo) {
  if (rerun) return;
  Estaticos::USUARIOEMJOGO = "Ana";
  Estaticos::SEM3D = false;
  // The progress is stored before the scene loads, so the map opens with it already in place.
  for (int n : {1, 11}) h->store().setInt(NomesPlayerPrefs::pontos("Ana", n), 9);
  h->store().setInt(NomesPlayerPrefs::voo("Ana", 1), 1);
  h->store().setString(NomesPlayerPrefs::mapaVisto("Ana"), "0;0;");
  ASSERT_TRUE(h->loadScene("Principal"));
  h->step(2);
  // The airplane is checked about 0.6 s in, while it is on its route. The banner is checked 1.3 s
  // later, once it has had time to appear.
  h->advance(0.6);
  foto("moments-route.png");
  EXPECT_TRUE(eng::ui::isVisible(*h->find("Canvas/Mapa/AviaoRota")));
  h->advance(1.3);
  const Foto banner = foto("moments-first-medal.png");
  EXPECT_GT(escuros(banner, "Canvas/Conquista/Texto"), 400) << "the banner reads";
}

TEST_F(MomentosNaTela, APerfectResultCelebrates) {
  if (rerun) return;
  Estaticos::USUARIOEMJOGO = "Ana";
  Estaticos::LESSON_ESCOLHIDA = 2;
  Estaticos::GAME_ATUAL = 1;
  ASSERT_TRUE(h->loadScene("GameTeste"));
  h->step();
  lumira::ChamaScore(10);
  h->advance(0.4);
  const Foto dez = foto("moments-perfect.png");
  EXPECT_GT(escuros(dez, "Score/Cartao/Perfeito/Texto"), 200);
  h->advance(3.0);
  foto("moments-perfect-after.png");
  // The first result has to go before the next one is created, because both are found by the same
  // path, "Score".
  h->engine().destroy(h->find("Score"));
  h->step();
  lumira::ChamaScore(3);
  h->advance(0.5);
  const Foto tres = foto("moments-encouraged.png");
  // This line is written in the blue text colour, which the test for dark pixels could miss, so
  // the blue rule is used.
  EXPECT_GT(escuros(tres, "Score/Cartao/Encoraja", true), 50) << "the encouraging line reads";
}

TEST_F(MomentosNaTela, TheSoundSwitchSaysWhatItSilencesAndTheWordsFit) {
  if (rerun) return;
  ASSERT_TRUE(h->loadScene("Menu"));
  h->advance(3.1);
  ASSERT_NE(h->engine().instantiate("Config"), nullptr);
  h->advance(0.5);
  foto("moments-settings.png");
  // Measures the label as it is drawn on the window, which shows whether the words fit their box.
  // Comparing the text alone would not.
  const auto rotulo =
      lumira::test::textoDesenhado(h->engine(), *h->find("Config/Cartao/LinhaSom/Rotulo"));
  EXPECT_EQ(rotulo.texto, "Music and sounds");
  EXPECT_TRUE(rotulo.cabe()) << rotulo.largura << " px in " << rotulo.caixa;
}

}  // namespace
