// The exercise bar stays in reach whatever the game is doing: on every scene of the boards,
// the listen-and-answer, picture, puzzle and drag games, with the game's input blocker up
// (as during feedback or a pause), the instruction and the quit button still take a press.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"
#include "ui/ui.h"

namespace {

using lumira::Resultado;

class ExerciseBar : public lumira::test::ExercisePlay,
                    public ::testing::WithParamInterface<const char*> {
 protected:
  // The instruction panel (a scene's own objects may be named "Titulo" too).
  eng::GameObject* panel() {
    for (auto& o : h.engine().scene().roots())
      if (o->name() == "Titulo" && !o->destroyed()) return o.get();
    return nullptr;
  }
};

TEST_P(ExerciseBar, QuitAndTheInstructionTakeAPressWhileTheBlockerIsUp) {
  openScene(GetParam(), 3, 1, Resultado::Destino::Pratica);
  h.step(2);
  // The content-list games lock their buttons instead and have no blocker.
  for (const char* name : {"Canvas/fundoEspera", "Canvas/telaBloqueio"})
    if (eng::GameObject* b = h.findAny(name)) b->setActive(true);
  h.step();
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BarraFixa/BtnInstrucoes")));
  h.step();
  ASSERT_NE(panel(), nullptr) << "the instruction panel opened";
  // Closed as the student closes it (some games show their instruction at the start too).
  for (int panels = 0; eng::GameObject* t = panel(); ++panels) {
    ASSERT_LT(panels, 3);
    eng::GameObject* fecha = t->child("Cartao/Botoes/BCancela");
    ASSERT_TRUE(eng::ui::click(h.engine(), *fecha));
    h.step(30);
  }
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BarraFixa/BtnSair")));
  h.step(2);
  EXPECT_NE(h.find("Dialogo"), nullptr) << "quitting asks first";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ExerciseBar,
                         ::testing::Values("Game2", "Game12", "Game5", "Game7", "Game19",
                                           "Practice_Jobs", "Practice_Routines", "Practice_Bomb",
                                           "Practice_Memory", "Practice_Weather", "Game11",
                                           "Game13", "Game3", "Game4", "Game15", "Game16",
                                           "Practice_Opposites", "Practice_Plurals", "Game17",
                                           "Game9", "Game8", "Game10", "Practice_Transport"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
