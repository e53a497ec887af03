// Every game of the falling, floating and balloon family, on its real scene, shows the
// kit's right/wrong mark when it judges an answer, and keeps its exercise bar working while
// the feedback runs.
#include <gtest/gtest.h>

#include <string>

#include "support/exercise_play.h"

namespace {

using lumira::Resultado;

struct Cena {
  const char* nome;
  int licao, tarefa;
};

void PrintTo(const Cena& c, std::ostream* os) { *os << c.nome; }

class FallMarks : public lumira::test::ExercisePlay, public ::testing::WithParamInterface<Cena> {
 protected:
  // The answer given step by step (words into a balloon, letters of a word) until judged.
  void judged(bool right) {
    const int antes = exercise()->respostasJulgadas();
    for (int passo = 0; passo < 40 && exercise()->respostasJulgadas() == antes; ++passo) {
      ASSERT_TRUE(
          h.runUntil([&] { return exercise()->respostasJulgadas() != antes || accepts(); }, 30));
      if (exercise()->respostasJulgadas() != antes) break;
      const int passos = exercise()->passosDados();
      dar(pick(right));
      ASSERT_TRUE(h.runUntil(
          [&] {
            return exercise()->respostasJulgadas() != antes || exercise()->passosDados() != passos;
          },
          8));
    }
    ASSERT_NE(exercise()->respostasJulgadas(), antes) << "never judged";
  }
  // A click on the answer's control, or a pointer drag from where its piece shows to its
  // target (or to its place, for the catching box).
  void dar(const lumira::Resposta& r) {
    ASSERT_TRUE(r.controle);
    if (!r.alvo && !r.para) {
      ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
      return;
    }
    auto* ui = h.engine().system<eng::ui::UiSystem>();
    const eng::Vec2 de = r.de.value_or(eng::ui::screenCenter(*r.controle));
    const eng::Vec2 para = r.para ? *r.para : eng::ui::screenCenter(*r.alvo);
    ui->pointerDown(de);
    for (int i = 1; i <= 8; ++i) {
      ui->pointerMove(de + (para - de) * (float(i) / 8));
      h.step();
    }
    ui->pointerUp(para);
    h.step();
  }
  bool shows(const char* badge) {
    eng::GameObject* b = h.findAny(std::string("Marca/") + badge);
    return b && b->activeInHierarchy();
  }
};

TEST_P(FallMarks, ARightAnswerShowsRightAndAWrongOneNotThisOne) {
  const Cena& c = GetParam();
  openScene(c.nome, c.licao, c.tarefa,
            c.licao ? Resultado::Destino::Curso : Resultado::Destino::Pratica);
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    judged(right);
    if (HasFatalFailure()) return;
    h.step();
    EXPECT_TRUE(shows(right ? "Certo" : "Errado"));
    EXPECT_FALSE(shows(right ? "Errado" : "Certo"));
    h.advance(2);
  }
}

TEST_P(FallMarks, QuitIsOpenDuringTheFeedback) {
  const Cena& c = GetParam();
  openScene(c.nome, c.licao, c.tarefa,
            c.licao ? Resultado::Destino::Curso : Resultado::Destino::Pratica);
  judged(true);
  if (HasFatalFailure()) return;
  h.step();
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BarraFixa/BtnSair")));
  h.step(2);
  EXPECT_NE(h.find("Dialogo"), nullptr) << "the bar is over the game and its blocker";
}

INSTANTIATE_TEST_SUITE_P(EveryGame, FallMarks,
                         ::testing::Values(Cena{"Practice_Listening", 0, 0}, Cena{"Game20", 10, 2},
                                           Cena{"Game18", 8, 2}, Cena{"Jogo_Forca", 0, 0},
                                           Cena{"Practice_Wishes", 0, 0},
                                           Cena{"Practice_Catch", 0, 0},
                                           Cena{"Practice_Injuries", 0, 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
