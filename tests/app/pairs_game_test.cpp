// Picture and sentence pairing on the real Practice_Injuries scene, played through its
// arrow and Check buttons, the engine clock stepped by 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app.h"
#include "assets/catalog.h"
#include "data/file_factory.h"
#include "exercises/fall/pares_de_figuras.h"
#include "support/exercise_play.h"
#include "support/spoiled_scene.h"
#include "ui/button.h"
#include "ui/image.h"

namespace {

using lumira::Principal_Game7_2;
using lumira::Resultado;

const std::string kQuadro = "Canvas/Quadro/";

class Pairs : public lumira::test::ExercisePlay {
 protected:
  void SetUp() override { openScene("Practice_Injuries", 0, 0, Resultado::Destino::Pratica); }
  Principal_Game7_2* game() { return h.engine().scene().findFirst<Principal_Game7_2>(); }
  // A failed assertion here leaves only press(), not the test. The step after the click gives the
  // game a frame to act on it.
  void press(const std::string& button) {
    ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny(kQuadro + button))) << button;
    h.step();
  }
  bool checkOffered() { return eng::ui::isInteractable(*h.findAny(kQuadro + "Check")); }
  std::string shownSentence() { return eng::ui::labelText(*h.findAny(kQuadro + "Frase/Texto")); }
  eng::ui::Image& picture() { return *h.findAny(kQuadro + "Figura/Imagem")->get<eng::ui::Image>(); }
  // The item the picture shows, read from the screen: the index of its sprite.
  int shownPicture() {
    const auto& p = game()->Perguntas;
    for (size_t k = 0; k < p.size(); ++k)
      if (p[k].name == picture().sprite.name) return int(k);
    return -1;
  }
  // Uses the same item numbering as shownPicture(), so equal results mean a right pair. Two equal
  // sentences would both give the lower index, which is why the sentences have to differ.
  int shownSentenceItem() {
    const auto& f = game()->Frases;
    for (size_t k = 0; k < f.size(); ++k)
      if (f[k] == shownSentence()) return int(k);
    return -1;
  }
  // A right ('R') or wrong ('W') check as a student finds it: the arrows until the shown
  // pair matches (or does not), the picture ring past matched pictures, then Check.
  void check(bool right) {
    ASSERT_TRUE(h.runUntil([&] { return accepts(); }, 5)) << "Check never came back";
    // Check is greyed on a matched picture. Eight presses go once round the ring, so the loop ends
    // even when nothing is left to match, and the assertion below reports it.
    for (int i = 0; i < 8 && !checkOffered(); ++i) press("FiguraMais");
    ASSERT_TRUE(checkOffered()) << "every picture is matched";
    // Only the sentence ring moves, so the picture that offered Check stays. For a right check it
    // turns until the indices agree; for a wrong one a single step is enough, as the next sentence
    // belongs to another item.
    for (int i = 0; i < 8 && (shownPicture() == shownSentenceItem()) != right; ++i)
      press("FraseMais");
    ASSERT_EQ(shownPicture() == shownSentenceItem(), right);
    const int antes = game()->respostasJulgadas();
    press("Check");
    ASSERT_EQ(game()->respostasJulgadas(), antes + 1);
  }
};

struct Jogada {
  const char* checks;
  int pontos;
};

void PrintTo(const Jogada& j, std::ostream* os) { *os << j.checks; }

class PairsPoints : public Pairs, public ::testing::WithParamInterface<Jogada> {};

TEST_P(PairsPoints, TheEighthRightPairEndsWithTheRowsPoints) {
  const std::string c = GetParam().checks;
  for (size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE("check " + std::to_string(i + 1));
    EXPECT_FALSE(game()->encerrado()) << "errors never end it";
    check(c[i] == 'R');
    // The assertions in check() return from check() alone; without this line the loop would go on
    // with a game in an unknown state.
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 5));
  h.advance(3);
  EXPECT_EQ(shownPoints(), std::to_string(GetParam().pontos));
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_EQ(lumira::Estaticos::PontosAtual, GetParam().pontos);
}

// Each row has eight R and ends with one, because the eighth right pair ends the game. The letters
// also make the test name, so no two rows may have the same ones.
INSTANTIATE_TEST_SUITE_P(Errors, PairsPoints,
                         ::testing::Values(Jogada{"RRRRRRRR", 10}, Jogada{"RRWRRRRRR", 9},
                                           Jogada{"WRRRRRRWRR", 8},
                                           Jogada{"RWRWRRWRRRR", 6},  // three errors: 6, not 7
                                           Jogada{"WWWWRRRRRRRR", 6}, Jogada{"RRRRRRRWWWWWR", 5},
                                           Jogada{"WWWWWWWWWWWWRRRRRRRR", 0}),  // twelve: 0, not -2
                         [](const auto& info) { return std::string(info.param.checks); });

TEST_F(Pairs, TheRingsStepBothWaysAndWrapAround) {
  // One order serves both rings: a position is an index into Ordem, and the value there is the
  // item shown.
  const auto& o = game()->Ordem;
  // Back to position 0 of the picture ring, then once more: position 7.
  while (game()->PosicaoPerguntas != 0) press("FiguraMenos");
  EXPECT_EQ(shownPicture(), o[0]);
  press("FiguraMenos");
  EXPECT_EQ(game()->PosicaoPerguntas, 7);
  EXPECT_EQ(shownPicture(), o[7]);
  press("FiguraMais");
  EXPECT_EQ(shownPicture(), o[0]);
  // The sentence ring on its own.
  const int frase = game()->PosicaoRespostas;
  press("FraseMais");
  EXPECT_EQ(game()->PosicaoRespostas, (frase + 1) % 8);
  EXPECT_EQ(shownSentenceItem(), o[size_t((frase + 1) % 8)]);
  EXPECT_EQ(game()->PosicaoPerguntas, 0) << "the picture ring stays";
  // One step forward and two back make one back: from frase 0 the ring goes to 1, 0 and 7, and (0
  // + 7) % 8 is 7. Adding 7 avoids the negative remainder that frase - 1 would give at 0.
  press("FraseMenos");
  press("FraseMenos");
  EXPECT_EQ(game()->PosicaoRespostas, (frase + 7) % 8);
  // Any other word does nothing.
  game()->MudaPerguntas("next");
  game()->MudaRespostas("");
  EXPECT_EQ(game()->PosicaoPerguntas, 0);
  EXPECT_EQ(game()->PosicaoRespostas, (frase + 7) % 8);
}

TEST_F(Pairs, AfterACheckOnlyTwoSecondsLaterDoTheRingsJumpAndCheckComeBack) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    ASSERT_TRUE(h.runUntil([&] { return accepts(); }, 5));
    // Cleared before check(), so the list compared below also catches a clip played by an arrow
    // press.
    audio()->clearPlayed();
    check(right);
    if (HasFatalFailure()) return;
    EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{right ? "acerto" : "erro"});
    EXPECT_NE(h.find("Marca"), nullptr) << "the right/wrong mark shows";
    EXPECT_FALSE(checkOffered());
    const int fig = game()->PosicaoPerguntas, fra = game()->PosicaoRespostas;
    // With the frame press() has stepped, this is about 1.92 s after the click, just short of the
    // two seconds; the 0.2 s further down goes past them.
    h.advance(1.9);
    EXPECT_EQ(game()->PosicaoPerguntas, fig);
    EXPECT_EQ(game()->PosicaoRespostas, fra);
    EXPECT_FALSE(checkOffered());
    EXPECT_FALSE(accepts());
    h.advance(0.2);
    EXPECT_TRUE(accepts());
  }
  // The arrows work during the feedback too.
  check(false);
  const int fig = game()->PosicaoPerguntas;
  press("FiguraMais");
  EXPECT_EQ(game()->PosicaoPerguntas, (fig + 1) % 8);
  EXPECT_FALSE(checkOffered());
}

TEST_F(Pairs, AMatchedPictureShowsFadedAndIsNeverCheckedAgain) {
  check(true);
  // Acertos holds item indices, not ring positions, so its entries compare directly with
  // shownPicture().
  const int casada = game()->Acertos.at(0);
  ASSERT_TRUE(h.runUntil([&] { return accepts(); }, 5));
  while (shownPicture() != casada) press("FiguraMais");
  EXPECT_FLOAT_EQ(picture().color.a, 0.5f);
  EXPECT_FALSE(checkOffered());
  game()->ValidaResposta();  // even called directly
  h.step();
  EXPECT_EQ(game()->Corretas, 1);
  EXPECT_EQ(game()->Erros, 0);
  // Its sentence, shown with another picture, is a wrong pair.
  press("FiguraMais");
  EXPECT_FLOAT_EQ(picture().color.a, 1.f);
  while (shownSentenceItem() != casada) press("FraseMais");
  // Matching takes the picture out of play but leaves its sentence on the ring, so this pair is
  // judged, and as an error because the items differ.
  press("Check");
  EXPECT_EQ(game()->Erros, 1);
}

TEST_F(Pairs, EveryPictureIsAPictureOfTheCourseAndEverySentenceFitsTheStandard) {
  const auto& p = game()->Perguntas;
  ASSERT_EQ(p.size(), 8u);
  auto* catalogo = h.engine().service<eng::assets::Catalog>();
  ASSERT_NE(catalogo, nullptr);
  for (const auto& s : p) EXPECT_TRUE(catalogo->find(eng::AssetKind::Sprite, s.name)) << s.name;
  // size() counts bytes, so an accented letter in UTF-8 counts as more than one.
  for (const auto& f : game()->Frases) EXPECT_GE(f.size(), 20u) << f;
}

// scene-lint on Practice_Injuries spoiled the ways a content or layout edit could spoil it.
using lumira::test::Estrago;

// Returns a reference into the scene, so the rows below edit the scene itself. It relies on the
// game being the first component of the first object.
nlohmann::json& controle(nlohmann::json& cena) { return cena["objects"][0]["components"][0]; }

class PairsLint : public ::testing::TestWithParam<Estrago> {
 protected:
  lumira::test::SpoiledScene cena{"Practice_Injuries"};
};

TEST_P(PairsLint, ReportsTheSpoiledScene) {
  EXPECT_TRUE(cena.reports(GetParam(), "Controle", "Principal_Game7_2"));
}

// The counterpart of the spoiled rows: without it a row could pass on a message that the real
// scene gives too. Comparing with an empty list makes a failure print the messages.
TEST_F(PairsLint, TheRealSceneIsClean) {
  EXPECT_EQ(cena.check(nullptr), std::vector<std::string>{});
}

// The messages count sentences from one: copying index 1 over index 5 is reported as sentence 6
// repeating sentence 2.
INSTANTIATE_TEST_SUITE_P(
    EveryRule, PairsLint,
    ::testing::Values(Estrago{"a picture short",
                              [](auto& s) {
                                // The same index goes from both lists, so they stay equal at 7 and
                                // the number of pairs is what gets reported, not a mismatch.
                                controle(s)["Perguntas"].erase(7);
                                controle(s)["Frases"].erase(7);
                              },
                              "the scene gives 7 pictures with their sentences; the game plays 8"},
                      Estrago{"a sentence without its picture",
                              [](auto& s) { controle(s)["Perguntas"].erase(2); },
                              "7 pictures and 8 sentences; sentence k is picture k's"},
                      Estrago{"a sentence twice",
                              [](auto& s) { controle(s)["Frases"][5] = controle(s)["Frases"][1]; },
                              "sentence 6 repeats sentence 2"}),
    [](const auto& info) { return lumira::test::nomeDeTeste(info.param.como); });

}  // namespace
