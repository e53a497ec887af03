// The right/wrong mark stands at the foot of the window while a verdict's feedback plays;
// on every exercise scene, at 16:9 and 4:3, it covers no button the student may press next
// and none of the scene's own lines that must stay readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/common/marca.h"
#include "support/exercise_play.h"
#include "ui/button.h"

namespace {

struct Cena {
  const char* nome;
  int licao, tarefa;                     // 0: opened from the practice room
  const char* inicio = nullptr;          // a button pressed before the first turn
  std::vector<const char*> linhas = {};  // texts that must stay clear of the mark
};

void PrintTo(const Cena& c, std::ostream* os) { *os << c.nome; }

bool sobrepoe(const eng::ui::ScreenRect& a, const eng::ui::ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class MarkClear : public lumira::test::ExercisePlay, public ::testing::WithParamInterface<Cena> {
 protected:
  bool marked() {
    for (const char* m : {"Marca/Certo", "Marca/Errado"})
      if (eng::GameObject* b = h.findAny(m); b && b->activeInHierarchy()) return true;
    return false;
  }
};

TEST_P(MarkClear, CoversNoButtonAndNoLineOfTheScene) {
  const Cena& c = GetParam();
  for (eng::Vec2 janela : {eng::Vec2{1280, 720}, eng::Vec2{800, 600}}) {
    SCOPED_TRACE(std::to_string(int(janela.x)) + "x" + std::to_string(int(janela.y)));
    ui()->setWindowSize(janela);
    openAndStart(c.nome, c.licao, c.tarefa, c.inicio);
    if (HasFatalFailure()) return;
    for (int passo = 0; passo < 20 && !marked(); ++passo) {  // right answers up to a verdict
      ASSERT_TRUE(waitForTurn());
      give(pick(true));
      h.step();
    }
    ASSERT_TRUE(marked()) << "no verdict after 20 answers";
    h.advance(lumira::MarcaDeResposta::SUBIDA + 0.1);
    const auto marca = eng::ui::rectOnScreen(*h.findAny("Marca/Certo"));
    ASSERT_TRUE(marca);
    std::vector<eng::GameObject*> vistos;
    for (auto* b : h.engine().scene().findAll<eng::ui::Button>()) vistos.push_back(&b->object());
    for (const char* l : c.linhas) vistos.push_back(h.findAny(l));
    for (eng::GameObject* o : vistos) {
      ASSERT_NE(o, nullptr);
      if (o->root()->name() == "Marca" || !eng::ui::isVisible(*o)) continue;
      const auto r = eng::ui::rectOnScreen(*o);
      EXPECT_FALSE(r && sobrepoe(*marca, *r)) << o->path();
    }
  }
}

// The scenes whose lowest controls or lines sit right above the mark (the boards have their
// own check, with the clock).
INSTANTIATE_TEST_SUITE_P(
    EveryScene, MarkClear,
    ::testing::Values(Cena{"Game1", 1, 1}, Cena{"Game2", 2, 1}, Cena{"Game4", 4, 1},
                      Cena{"Game6", 6, 1}, Cena{"Game7", 7, 1}, Cena{"Game12", 2, 2},
                      Cena{"Game14", 4, 2}, Cena{"Game15", 0, 0}, Cena{"Game18", 8, 2},
                      Cena{"Game19", 9, 2, "BtnStart"}, Cena{"Game20", 10, 2},
                      Cena{"Practice_Jobs", 0, 0}, Cena{"Practice_Routines", 0, 0},
                      Cena{"Practice_Clothes", 0, 0}, Cena{"Practice_Home", 0, 0},
                      Cena{"Practice_Bomb", 0, 0, "btStart/BtnStart"},
                      Cena{"Practice_Memory", 0, 0, nullptr, {"Canvas/Regra"}},
                      Cena{"Practice_Weather", 0, 0}, Cena{"Practice_Wishes", 0, 0},
                      Cena{"Practice_Injuries", 0, 0}, Cena{"Practice_Listening", 0, 0},
                      Cena{"Practice_Opposites", 0, 0}, Cena{"Jogo_Forca", 0, 0}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
