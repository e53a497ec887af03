// The sound buttons beside lesson 3's matching board (tocarSom_game6_1 on the real "Game3"
// scene with Ligar): each button speaks the sentence it stands beside, wherever the
// board's shuffle puts that sentence, and nothing can be pressed while a clip plays.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "exercises/choice/botoes_de_som.h"
#include "exercises/drag/ligar.h"
#include "support/exercise_play.h"
#include "ui/rect_transform.h"
#include "ui/ui.h"

namespace {

using lumira::Resultado;

class MatchingSounds : public lumira::test::ExercisePlay {
 protected:
  void SetUp() override {
    openScene("Game3", 3, 1, Resultado::Destino::Curso);
    audio()->clearPlayed();
    for (int i = 0; i < 6; ++i) sceneY.push_back(place(sentence(i)).y);
  }
  static eng::Vec2 place(const eng::GameObject& o) {
    return o.get<eng::ui::RectTransform>()->anchoredPosition;
  }
  lumira::Ligar& board() { return *static_cast<lumira::Ligar*>(exercise()); }
  eng::GameObject& button(int i) {
    return *h.findAny("Canvas/Quadro/Sons/Som" + std::to_string(i));
  }
  eng::GameObject& sentence(int i) { return *h.findAny("Canvas/Quadro/Frase" + std::to_string(i)); }
  bool blocked() { return h.findAny("Canvas/fundoEspera")->activeInHierarchy(); }
  bool press(eng::GameObject& o) { return eng::ui::click(h.engine(), o); }
  // The sentences of the content file, in its order.
  static std::vector<std::string> sentences() {
    std::ifstream in(std::string(LUMIRA_SOURCE_DIR) + "/assets/content/Game3.json");
    std::vector<std::string> out;
    const nlohmann::json content = nlohmann::json::parse(in);
    for (const auto& t : content["turns"]) out.push_back(t["sentence"]);
    return out;
  }
  std::vector<float> sceneY;  // where the scene puts each sentence, before the shuffle
};

TEST_F(MatchingSounds, NothingCanBePressedUntilTheButtonsStandLevelWithTheShuffledSentences) {
  EXPECT_TRUE(blocked());
  EXPECT_FALSE(press(button(0)));
  h.advance(0.3);  // the board has shuffled its columns by now
  EXPECT_TRUE(blocked());
  EXPECT_FALSE(press(sentence(0))) << "no line can be started either";
  EXPECT_FALSE(board().aceitaResposta()) << "scripted play waits too";
  h.advance(0.3);
  EXPECT_FALSE(blocked());
  EXPECT_TRUE(board().aceitaResposta());
  EXPECT_TRUE(audio()->playedClips().empty());
  int moved = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const eng::Vec2 b = eng::ui::screenCenter(button(i)), s = eng::ui::screenCenter(sentence(i));
    EXPECT_NEAR(b.y, s.y, 1.5) << "level with its sentence";
    EXPECT_LT(eng::ui::rectOnScreen(button(i))->max.x, eng::ui::rectOnScreen(sentence(i))->min.x)
        << "left of it";
    EXPECT_EQ(b.x, eng::ui::screenCenter(button(0)).x);
    moved += place(sentence(i)).y != sceneY[size_t(i)];
  }
  EXPECT_GT(moved, 0) << "the shuffle moved sentences (and their buttons with them)";
}

// Button i speaks sentence i, a clip of a spoken sentence's length; while it plays no other
// button, no sentence and no picture takes a press, and the board takes no answer.
TEST_F(MatchingSounds, EachButtonSpeaksItsSentenceAndLocksTheBoardWhileItPlays) {
  ASSERT_TRUE(waitForTurn());
  const std::vector<std::string> frases = sentences();
  ASSERT_EQ(frases.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(eng::ui::labelText(sentence(i)), frases[size_t(i)]);
    audio()->clearPlayed();
    ASSERT_TRUE(press(button(i)));
    h.step();
    const std::string clip = "Game3-ex" + std::to_string(i + 1);
    EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{clip});
    const double len = length(clip);
    EXPECT_GT(len, 1.2) << "a spoken sentence of " << frases[size_t(i)];
    EXPECT_LT(len, 6.0);
    EXPECT_TRUE(blocked());
    EXPECT_FALSE(press(button((i + 1) % 6)));
    EXPECT_FALSE(press(sentence((i + 1) % 6)));
    EXPECT_FALSE(press(*board().ItensLigar[size_t(i)].Direita));
    EXPECT_FALSE(board().aceitaResposta());
    h.advance(len - 0.1);
    EXPECT_TRUE(blocked()) << "until the clip ends";
    h.advance(0.15);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{clip}) << "one clip a press";
  }
}

// Listening changes nothing on the board: a line in hand is put back, lines drawn stay,
// and the game still ends with all pairs right at 10.
TEST_F(MatchingSounds, ListeningChangesNothingOnTheBoard) {
  ASSERT_TRUE(waitForTurn());
  auto& g = board();
  auto* l0 = g.ItensLigar[0].Esquerda->get<lumira::ItemLigar>();
  ASSERT_TRUE(press(l0->object()));  // picked up, to be carried by a second click
  h.step(2);
  ASSERT_TRUE(press(button(3)));
  h.step();
  EXPECT_EQ(g.ativo(), nullptr) << "the press elsewhere put the line back";
  EXPECT_EQ(g.contaGrude, 0);
  h.advance(length("Game3-ex4") + 0.1);
  for (int i = 0; i < 6; ++i) {
    answer(true);
    if (HasFatalFailure()) return;
    if (i == 2) {
      ASSERT_TRUE(press(button(i)));
      h.advance(length("Game3-ex" + std::to_string(i + 1)) + 0.1);
      EXPECT_EQ(g.contaGrude, 3) << "the lines drawn stay";
    }
  }
  answer(true);  // OK
  ASSERT_TRUE(h.runUntil([&] { return g.encerrado(); }, 5));
  h.advance(1);
  EXPECT_EQ(lumira::Estaticos::PontosAtual, 10);
  EXPECT_EQ(resultPanels(), 1);
}

}  // namespace
