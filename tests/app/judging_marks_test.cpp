// The games that keep their own counters (the bomb, the animal sounds, the memory cards, the
// speech balloon, the drag-to-complete boards, the matching lines, GameDrag, the ball to the
// hole, the weather pictures), on their real scenes: a verdict shows the kit's right/wrong
// mark, and a step of a longer answer (a tile placed, a line drawn, a first card) shows none.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"

namespace {

struct Cena {
  const char* nome;
  int licao, tarefa;             // 0: opened from the practice room
  int passos;                    // answers given before the verdict, the last one included
  const char* inicio = nullptr;  // a button pressed before the first turn
};

void PrintTo(const Cena& c, std::ostream* os) { *os << c.nome; }

class JudgingMarks : public lumira::test::ExercisePlay, public ::testing::WithParamInterface<Cena> {
 protected:
  void SetUp() override {
    const Cena& c = GetParam();
    openAndStart(c.nome, c.licao, c.tarefa, c.inicio);
  }
  bool shows(const char* badge) {
    eng::GameObject* b = h.findAny(std::string("Marca/") + badge);
    return b && b->activeInHierarchy();
  }
  bool marked() { return shows("Certo") || shows("Errado"); }
  // Gives right (or wrong) answers one at a time until a mark shows; how many it took.
  int untilMarked(bool right) {
    for (int passo = 1; passo <= 40; ++passo) {
      EXPECT_TRUE(waitForTurn()) << "the turn never took an answer";
      if (exercise()->encerrado()) {
        ADD_FAILURE() << "the game ended without a mark";
        return passo;
      }
      give(pick(right));
      h.step();
      if (marked()) return passo;
    }
    ADD_FAILURE() << "no mark after 40 answers";
    return 0;
  }
};

// Wrong first: a right check ends the boards and the matching lines.
TEST_P(JudgingMarks, AVerdictShowsItsMarkAndAStepNone) {
  const Cena& c = GetParam();
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    EXPECT_EQ(untilMarked(right), c.passos) << "marked at the verdict, not before";
    if (HasFailure()) return;
    EXPECT_TRUE(shows(right ? "Certo" : "Errado"));
    EXPECT_FALSE(shows(right ? "Errado" : "Certo"));
    ASSERT_TRUE(h.runUntil([&] { return !marked(); }, 5)) << "the mark never went";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, JudgingMarks,
                         ::testing::Values(Cena{"Practice_Bomb", 0, 0, 1, "btStart/BtnStart"},
                                           Cena{"Game2", 2, 1, 1},  // animal sounds: one pick
                                           Cena{"Practice_Memory", 0, 0, 2},  // two cards
                                           Cena{"Game16", 6, 2, 1},           // speech balloon
                                           Cena{"Game11", 1, 2, 9},  // eight tiles, then Check
                                           Cena{"Game13", 3, 2,
                                                4},  // a panel's three tiles, then Check
                                           Cena{"Game3", 3, 1, 7},   // six lines, then OK
                                           Cena{"Game4", 4, 1, 1},   // GameDrag
                                           Cena{"Game15", 0, 0, 1},  // the ball to the hole
                                           Cena{"Practice_Weather", 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
