// The airplane chooser through the real "EscolhaNave" scene: which airplanes each
// lesson may fly, the switch between models, the tuning record fly builds, and the way
// in from a passed lesson's fly button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "course/escolha_game.h"
#include "course/menu_game.h"
#include "flight/aviao.h"
#include "flight/escolha_aviao.h"
#include "render/mesh_library.h"
#include "render/mesh_renderer.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "ui/ui.h"

namespace {

using lumira::Aviao;
using lumira::EscolhaAviao;
using lumira::Estaticos;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;

// Each row goes up from the one before by a fixed amount, so model i has top speed 800 + 40i,
// force 100 + 5i and ceiling 300 + 10i. Model 7 therefore gives 1080, 135 and 370, the figures the
// fly button's test expects again below. The force column is checked twice because doModelo puts
// the same number in ForcaPropurcao and GANHO_ACELERACAO.
TEST(TabelaAvioes, EachModelsTopSpeedSpeedChangeAndCeiling) {
  struct Linha {
    int i;
    float velocidade, forca, altitude;
  };
  const std::vector<Linha> tabela = {
      {0, 800, 100, 300},  {1, 840, 105, 310},  {2, 880, 110, 320},  {3, 920, 115, 330},
      {4, 960, 120, 340},  {5, 1000, 125, 350}, {6, 1040, 130, 360}, {7, 1080, 135, 370},
      {8, 1120, 140, 380}, {9, 1160, 145, 390},
  };
  for (const Linha& l : tabela) {
    const Aviao a = Aviao::doModelo(l.i);
    EXPECT_EQ(a.VELOCIDADE_MAXIMA, l.velocidade) << l.i;
    EXPECT_EQ(a.ForcaPropurcao, l.forca) << l.i;
    EXPECT_EQ(a.GANHO_ACELERACAO, l.forca) << l.i;
    EXPECT_EQ(a.ALTITUDE_MAXIMA, l.altitude) << l.i;
  }
  // A default-constructed record is not model 0: its top speed is 350 rather than 800 and its
  // force is 0. Code that needs a real airplane has to go through doModelo.
  const Aviao padrao;
  EXPECT_EQ(padrao.VELOCIDADE_MAXIMA, 350);
  EXPECT_EQ(padrao.GANHO_ACELERACAO, 1);
  EXPECT_EQ(padrao.ALTITUDE_MAXIMA, 1000);
  EXPECT_EQ(padrao.ForcaPropurcao, 0);
}

// An airplane is open when its index is the lesson number minus one, when both lesson and airplane
// are 0, or when its stored flag is exactly 1. Lesson 5 thus opens airplane 4 and refuses airplane
// 0, while a flag of 1 opens airplane 9 even in lesson 0. Lesson 11 shows that the index is not
// clamped to the last airplane.
TEST(RegraAvioes, TheLessonsOwnAirplaneTheTutorialsAndOnesFlownBefore) {
  struct Caso {
    int licao, aviao, jaVoou;
    bool pode;
  };
  const std::vector<Caso> casos = {
      {1, 0, 0, true},   {5, 4, 0, true},  {10, 9, 0, true}, {0, 0, 0, true},
      {5, 0, 0, false},  {0, 1, 0, false}, {1, 1, 0, false}, {10, 0, 0, false},
      {3, 7, 1, true},   {0, 9, 1, true},  {3, 7, 2, false},  // only 1 counts as flown
      {11, 9, 0, false}, {3, 3, 0, false},                    // lesson 3 flies airplane 2
  };
  for (const Caso& c : casos)
    EXPECT_EQ(EscolhaAviao::podeVoar(c.licao, c.aviao, c.jaVoou), c.pode)
        << "lesson " << c.licao << ", airplane " << c.aviao << ", flown " << c.jaVoou;
}

// gtest builds a new fixture, and so a new harness, for each test. The player and lesson live in
// static members of Estaticos, so they are set again here instead of relying on what an earlier
// test left.
class Escolha : public ::testing::Test {
 protected:
  void SetUp() override { Estaticos::USUARIOEMJOGO = "Ana"; }

  // The lesson is set before the scene loads, so the chooser opens with it already in place. The
  // load is checked with EXPECT because ASSERT cannot be used in a function that returns a value;
  // callers that need the screen test the pointer themselves.
  EscolhaAviao* abre(int licao) {
    Estaticos::LESSON_ESCOLHIDA = licao;
    EXPECT_TRUE(h.loadScene("EscolhaNave"));
    h.step(2);
    return tela();
  }
  EscolhaAviao* tela() { return h.get<EscolhaAviao>("EscolhaNave"); }
  // This uses findAny because seta looks the buttons up while they are hidden and dereferences the
  // result at once.
  eng::GameObject* botao(const std::string& nome) { return h.findAny("Canvas/" + nome); }
  // Tells whether the fly button can be pressed, not whether it is showing. After an arrow it is
  // read only once the switch has ended.
  bool podeVoar() { return eng::ui::isInteractable(*botao("VaiGame")); }
  // A missing label gives a marker text instead of an empty one, so a check that the notice is ""
  // cannot pass just because the path is wrong.
  std::string texto(const std::string& caminho) {
    eng::GameObject* o = h.find(caminho);
    return o ? eng::ui::labelText(*o) : "<no " + caminho + ">";
  }
  // Presses an arrow as a player would and waits until the buttons come back.
  void seta(const std::string& nome) {
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao(nome))) << nome;
    h.step();
    // Seeing the buttons hidden first proves that the switch has begun. Without this the wait
    // below could end at once on buttons that had never gone away.
    EXPECT_FALSE(botao("VaiGame")->activeInHierarchy()) << "buttons hidden while switching";
    EXPECT_FALSE(botao(nome)->activeInHierarchy());
    ASSERT_TRUE(h.runUntil([&] { return botao("VaiGame")->activeInHierarchy(); }, 2.0));
    h.step();
  }
  // The model now inside BoxAviao (the one leaving is gone by now).
  eng::GameObject* modelo() {
    eng::GameObject* box = h.find("BoxAviao");
    if (!box) return nullptr;
    // A model that has been replaced can still be listed among the children after its destruction,
    // so the first live child is the one wanted. Fetch it again after each switch, since the
    // earlier pointer then refers to the old model.
    for (auto& c : box->children())
      if (!c->destroyed()) return c.get();
    return nullptr;
  }

  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(Escolha, OpensOnAirplaneZeroWithItsNameDescriptionAndPlace) {
  EscolhaAviao* e = abre(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->idexAviao, 0);
  EXPECT_EQ(texto("Canvas/Cartao/Nome"), "Sparrow");
  EXPECT_EQ(texto("Canvas/Cartao/Descricao"),
            "A light high-wing trainer,\ngentle and easy to fly.");
  EXPECT_TRUE(podeVoar()) << "lesson 1 flies airplane 0";
  eng::GameObject* m = modelo();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name(), "Aviao0");
  EXPECT_EQ(e->AviaoAtual.get(), m);
  const eng::GameObject* marca = h.find("Marcas/M0");
  // Position and scale must equal the mark's without tolerance, so on opening the model already
  // stands in place. Rotation is left out of the comparison because the model keeps turning.
  EXPECT_EQ(m->localPosition, marca->localPosition);
  EXPECT_EQ(m->localScale, marca->localScale);
  ASSERT_NE(m->get<eng::render::MeshRenderer>(), nullptr);
  EXPECT_NE(m->get<eng::render::MeshRenderer>()->meshData(), nullptr) << "the model is drawn";
  const eng::Quat antes = m->localRotation;
  h.step(10);
  EXPECT_NE(m->localRotation, antes) << "the model turns on show";
}

TEST_F(Escolha, LessonFiveOpensClosedAndFliesItsOwnAirplaneFour) {
  abre(5);
  EXPECT_FALSE(podeVoar());
  EXPECT_EQ(texto("Canvas/Aviso"), "You fly this airplane in the tutorial and in lesson 1");
  // The click's own result is not checked. What matters is that no loading panel appears and that
  // airplane 0 is not recorded as flown.
  eng::ui::click(h.engine(), *botao("VaiGame"));
  h.step();
  EXPECT_EQ(h.find("Load"), nullptr) << "a closed fly button does nothing";
  EXPECT_EQ(h.store().getInt("Ana_LiberouAv_0"), 0);
  for (int i = 0; i < 4; ++i) seta("TrocaMais");
  EXPECT_EQ(tela()->idexAviao, 4);
  EXPECT_EQ(modelo()->name(), "Aviao4");
  EXPECT_EQ(texto("Canvas/Cartao/Nome"), "Albatross");
  EXPECT_TRUE(podeVoar());
  EXPECT_EQ(texto("Canvas/Aviso"), "");
  EXPECT_NEAR(modelo()->localPosition.x, 0, 1e-3) << "slid all the way in";
}

TEST_F(Escolha, ArrowsWrapBothWaysAndSlideTheModelsOutAndIn) {
  abre(2);
  // The arrow is clicked directly, not through seta, which would wait until the switch was over.
  // At 0.65 s modelo() still finds the outgoing airplane 0, at the end of its slide.
  ASSERT_TRUE(eng::ui::click(h.engine(), *botao("TrocaMenos")));
  h.advance(0.65);
  EXPECT_NEAR(modelo()->localPosition.x, tela()->parAnima, 1e-3) << "airplane 0 slid right";
  ASSERT_TRUE(h.runUntil([&] { return botao("VaiGame")->activeInHierarchy(); }, 2.0));
  EXPECT_EQ(tela()->idexAviao, 9);
  EXPECT_EQ(modelo()->name(), "Aviao9");
  EXPECT_EQ(texto("Canvas/Cartao/Nome"), "Lightning");
  EXPECT_NEAR(modelo()->localPosition.y, 0, 1e-3) << "going back, it ends at height 0";
  seta("TrocaMais");
  EXPECT_EQ(tela()->idexAviao, 0);
  EXPECT_EQ(modelo()->name(), "Aviao0");
  // Going forward, the model ends at its mark's own height, unlike the 0 reached going back.
  EXPECT_NEAR(modelo()->localPosition.y, h.find("Marcas/M0")->localPosition.y, 1e-3);
  EXPECT_EQ(h.find("BoxAviao")->children().size(), 1u) << "the old models are gone";
}

TEST_F(Escolha, SteppingThroughAllTenEnablesExactlyTheAllowedOnes) {
  h.store().setInt(NomesPlayerPrefs::liberouAviao("Ana", 7), 1);
  // Flags are kept per player, so Bruno's airplane 5 must stay closed for Ana. Her open set is
  // airplane 2, which belongs to lesson 3, and the flagged airplane 7.
  h.store().setInt(NomesPlayerPrefs::liberouAviao("Bruno", 5), 1);  // another player's
  abre(3);
  std::set<int> liberados;
  std::set<std::string> nomes, malhas;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(tela()->idexAviao, i);
    if (podeVoar()) liberados.insert(i);
    nomes.insert(texto("Canvas/Cartao/Nome"));
    EXPECT_NE(texto("Canvas/Cartao/Descricao"), "") << i;
    auto* mr = modelo()->get<eng::render::MeshRenderer>();
    ASSERT_TRUE(mr && mr->meshData()) << i;
    // Vertex count and x extent together identify a mesh by its shape, so two airplanes sharing
    // one model would leave fewer than ten entries.
    malhas.insert(std::to_string(mr->meshData()->vertexCount()) + "/" +
                  std::to_string(mr->meshData()->bounds.extent().x));
    seta("TrocaMais");
  }
  EXPECT_EQ(liberados, (std::set<int>{2, 7}));
  EXPECT_EQ(nomes.size(), 10u) << "ten names";
  EXPECT_EQ(malhas.size(), 10u) << "ten different models";
}

TEST_F(Escolha, FlyingSevenInLessonEightStoresItsFlagRecordAndLoadsGame8) {
  abre(8);
  for (int i = 0; i < 3; ++i) seta("TrocaMenos");  // 0 → 9 → 8 → 7
  ASSERT_EQ(tela()->idexAviao, 7);
  ASSERT_TRUE(podeVoar());
  ASSERT_TRUE(eng::ui::click(h.engine(), *botao("VaiGame")));
  h.step();
  EXPECT_EQ(Estaticos::Aviao_Escolido, 7);
  // The key is written out in full, which pins the stored format: player, _LiberouAv_, airplane
  // index.
  EXPECT_EQ(h.store().getInt("Ana_LiberouAv_7"), 1);
  EXPECT_EQ(Estaticos::aviao.VELOCIDADE_MAXIMA, 1080);
  EXPECT_EQ(Estaticos::aviao.ForcaPropurcao, 135);
  EXPECT_EQ(Estaticos::aviao.GANHO_ACELERACAO, 135);
  EXPECT_EQ(Estaticos::aviao.ALTITUDE_MAXIMA, 370);
  EXPECT_NE(h.find("Load"), nullptr) << "through the loading panel";
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Game_8"; }, 3.0));

  // Lesson 2's own airplane is 1, so only the flag stored by the flight above can open 7 here.
  abre(2);  // from now on airplane 7 flies in every lesson
  for (int i = 0; i < 3; ++i) seta("TrocaMenos");
  EXPECT_TRUE(podeVoar());
}

TEST_F(Escolha, LessonZeroFliesAirplaneZeroOnlyAndLoadsGame0) {
  abre(0);
  EXPECT_TRUE(podeVoar());
  seta("TrocaMais");
  EXPECT_FALSE(podeVoar());
  // The notice names the lesson that owns the airplane, index plus one: airplane 1 gives lesson 2.
  EXPECT_EQ(texto("Canvas/Aviso"), "You fly this airplane in lesson 2");
  seta("TrocaMenos");
  ASSERT_TRUE(eng::ui::click(h.engine(), *botao("VaiGame")));
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Game_0"; }, 3.0));
  EXPECT_EQ(Estaticos::aviao.VELOCIDADE_MAXIMA, 800);
}

TEST_F(Escolha, BackGoesToTheMap) {
  abre(4);
  ASSERT_TRUE(eng::ui::click(h.engine(), *botao("Volta")));
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 3.0));
}

TEST_F(Escolha, APassedLessonsFlyButtonOpensTheChooser) {
  h.store().setInt(NomesPlayerPrefs::pontos("Ana", 6), 9);
  h.store().setInt(NomesPlayerPrefs::pontos("Ana", 16), 8);
  ASSERT_TRUE(h.loadScene("Principal"));
  h.step();
  auto* menu = h.get<lumira::MenuGame>("Principal");
  ASSERT_NE(menu, nullptr);
  // Unlike abre, this test never sets LESSON_ESCOLHIDA. Airplane 0 being closed and airplane 5
  // open shows that lesson 6 was carried over from the map.
  menu->ChamaJogo(6);
  h.step();
  auto* escolha = h.get<lumira::EscolhaGame>("EscolhaGame");
  ASSERT_TRUE(escolha && escolha->BtVoo);
  ASSERT_TRUE(eng::ui::click(h.engine(), *escolha->BtVoo));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "EscolhaNave"; }, 3.0));
  h.step();
  ASSERT_NE(tela(), nullptr);
  EXPECT_FALSE(podeVoar()) << "lesson 6 flies airplane 5, not 0";
  for (int i = 0; i < 5; ++i) seta("TrocaMais");
  EXPECT_TRUE(podeVoar());
  ASSERT_TRUE(eng::ui::click(h.engine(), *botao("VaiGame")));
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Game_6"; }, 3.0));
  EXPECT_EQ(Estaticos::aviao.ALTITUDE_MAXIMA, 350);
}

}  // namespace
