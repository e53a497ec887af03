// Every exercise scene's first turn left alone, on its real scene: what the controller says of
// its clock (Exercicio::semRelogio, which scripted play's "answer timeout" trusts) is what
// happens. A game without a clock judges nothing for longer than a script would wait; a game
// with one judges the turn (or ends) by itself. Then "answer timeout" through the binary on a
// game without a clock fails at once with the reason, not after a two-minute wait.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"

namespace {

struct Cena {
  const char* nome;
  int licao, tarefa;             // 0: opened from the practice room
  bool relogio;                  // a turn's (or the game's) time runs out
  const char* inicio = nullptr;  // a button pressed before the first turn
};

void PrintTo(const Cena& c, std::ostream* os) { *os << c.nome; }

// Longer than scripted play waits for a time-out (120 s of game time).
constexpr double kSozinho = 125;

class LeftAlone : public lumira::test::ExercisePlay, public ::testing::WithParamInterface<Cena> {
 protected:
  void SetUp() override {
    const Cena& c = GetParam();
    openAndStart(c.nome, c.licao, c.tarefa, c.inicio);
  }
};

TEST_P(LeftAlone, AClockIsSaidExactlyWhereATurnRunsOut) {
  const Cena& c = GetParam();
  ASSERT_TRUE(waitForTurn()) << "the first turn never took an answer";
  EXPECT_EQ(exercise()->semRelogio(), !c.relogio);
  const bool julgou = h.runUntil(
      [&] { return exercise()->respostasJulgadas() > 0 || exercise()->encerrado(); }, kSozinho);
  EXPECT_EQ(julgou, c.relogio) << (c.relogio ? "its time never ran out"
                                             : "judged with nobody answering");
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, LeftAlone,
    ::testing::Values(
        Cena{"Game1", 1, 1, false}, Cena{"Game2", 2, 1, false}, Cena{"Game3", 3, 1, false},
        Cena{"Game4", 4, 1, false}, Cena{"Game5", 5, 1, false}, Cena{"Game6", 6, 1, false},
        Cena{"Game7", 7, 1, false}, Cena{"Game8", 8, 1, false}, Cena{"Game9", 9, 1, false},
        Cena{"Game10", 10, 1, true}, Cena{"Game11", 1, 2, false}, Cena{"Game12", 2, 2, false},
        Cena{"Game13", 3, 2, false}, Cena{"Game14", 4, 2, false}, Cena{"Game15", 0, 0, false},
        Cena{"Game16", 6, 2, false}, Cena{"Game17", 7, 2, false}, Cena{"Game18", 8, 2, false},
        Cena{"Game19", 9, 2, false, "BtnStart"}, Cena{"Game20", 10, 2, false},
        Cena{"Practice_Jobs", 0, 0, false}, Cena{"Practice_Routines", 0, 0, false},
        Cena{"Practice_Clothes", 0, 0, false}, Cena{"Practice_Feelings", 0, 0, false},
        Cena{"Practice_Family", 0, 0, false}, Cena{"Practice_Home", 0, 0, false},
        Cena{"Practice_School", 0, 0, false}, Cena{"Practice_Bomb", 0, 0, true, "btStart/BtnStart"},
        Cena{"Practice_Memory", 0, 0, false}, Cena{"Practice_Weather", 0, 0, false},
        Cena{"Practice_Catch", 0, 0, true}, Cena{"Practice_Wishes", 0, 0, true},
        Cena{"Practice_Injuries", 0, 0, false}, Cena{"Practice_Listening", 0, 0, false},
        Cena{"Practice_Opposites", 0, 0, false}, Cena{"Practice_Plurals", 0, 0, false},
        Cena{"Practice_Transport", 0, 0, false}, Cena{"Jogo_Forca", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// One game of each family without a clock (a click game, a drag game, a falling game, the
// memory cards): the script stops at once on "answer timeout", naming the turn and the reason.
class AnswerTimeout : public lumira::test::ScriptedExercises {};

TEST_F(AnswerTimeout, OnAGameWithoutAClockFailsAtOnceWithTheReason) {
  const struct {
    const char *cena, *jogador;  // a new player each run: the store keeps the last one's
  } runs[] = {{"Practice_Clothes", "Anna"},
              {"Practice_Opposites", "Bruno"},
              {"Jogo_Forca", "Carla"},
              {"Practice_Memory", "Diego"}};
  for (const auto& [cena, jogador] : runs) {
    SCOPED_TRACE(cena);
    const std::string script = lumira::test::toTheMap(jogador, false) +
                               "click BtnPractice\nexpect-scene PracticeRoom\nwait 1\nclick " +
                               cena + "\nexpect-scene " + cena + "\nanswer timeout\n";
    const lumira::test::Outcome out = lumira::test::runApp(dir, "data", script, "--seed 3");
    EXPECT_EQ(out.code, 1) << out.output;
    EXPECT_NE(out.output.find(std::string("scene ") + cena + ", "), std::string::npos)
        << out.output;
    EXPECT_NE(out.output.find("answer timeout: this exercise has no clock"), std::string::npos)
        << out.output;
    EXPECT_EQ(out.output.find("did not run out"), std::string::npos) << "no wait for a clock";
  }
}

}  // namespace
