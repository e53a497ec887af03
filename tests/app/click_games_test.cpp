// The eight exercise-list click games on their real scenes: points, error limits, blocker
// timings and turn prompts, answered through the real input path (a click on the control).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/choice/jogos_de_clique.h"
#include "exercises/common/marca.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::ListaDeExercicios;
using lumira::Resposta;
using lumira::Resultado;

class ClickGames : public lumira::test::ExercisePlay {
 protected:
  // Opens an exercise scene as the course (lesson, task) or the practice room would.
  void open(const std::string& scene, int lesson = 1, int task = 1,
            Resultado::Destino d = Resultado::Destino::Curso) {
    openScene(scene, lesson, task, d);
    ASSERT_NE(lista(), nullptr) << scene << " has no exercise-list controller";
  }
  ListaDeExercicios* lista() { return h.engine().scene().findFirst<ListaDeExercicios>(); }
  // Waits for the turn and clicks its right or a wrong answer (a word piece too).
  void answer(bool right) {
    ASSERT_TRUE(waitForTurn()) << "the turn never took an answer";
    ASSERT_FALSE(lista()->encerrado()) << "the game ended early";
    const Resposta r = pick(right);
    ASSERT_TRUE(r.controle.get());
    ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
  }
  std::string visibleTurn() {
    eng::GameObject* t = nullptr;
    for (const auto& o : lista()->exercicios)
      if (o->activeSelf()) t = o.get();
    return t ? t->name() : "";
  }
};

// A game played as a string of answers ('R' right, 'W' wrong): the game must end with the
// last answer of the string, not before, with those points and one result panel.
struct Partida {
  const char* cena;
  const char* respostas;
  int pontos;
};

class Points : public ClickGames, public ::testing::WithParamInterface<Partida> {};

TEST_P(Points, EndWithTheLastAnswerAndReportOnce) {
  const Partida& p = GetParam();
  open(p.cena, 4, 2, Resultado::Destino::Pratica);
  const std::string jogada = p.respostas;
  for (size_t i = 0; i < jogada.size(); ++i) {
    SCOPED_TRACE("answer " + std::to_string(i + 1));
    answer(jogada[i] == 'R');
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(h.runUntil([&] { return lista()->encerrado(); }, 10)) << "the game did not end";
  h.advance(3);  // anything still pending has run out
  EXPECT_EQ(lista()->pontos, p.pontos);
  EXPECT_EQ(Estaticos::PontosAtual, p.pontos);
  EXPECT_EQ(shownPoints(), std::to_string(p.pontos));
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_EQ(stored(14), 0) << "a practice result is not stored";
}

INSTANTIATE_TEST_SUITE_P(
    EveryGame, Points,
    ::testing::Values(
        // Game8: three wrong of ten give 7; the fourth wrong in turn 6 ends with 2.
        Partida{"Game14", "RRRWRRWRWR", 7}, Partida{"Game14", "WWRWRW", 2},
        // Game1: 9 right → 10, 8 → 9, 7 → 8, 6 → 6; the fourth wrong ends it at once.
        Partida{"Game1", "RRRRRRRRR", 10}, Partida{"Game1", "WRRRRRRRR", 9},
        Partida{"Game1", "RWRRRRWRR", 8}, Partida{"Game1", "WWRRRWRRR", 6},
        Partida{"Game1", "WRWRWW", 2},
        // Game2: the fourth wrong in the tenth turn still gives one result.
        Partida{"Practice_Clothes", "RRRRRRWWWW", 6}, Partida{"Practice_Clothes", "RRRRRRRRRR", 10},
        Partida{"Practice_Feelings", "RRRRRRRRRW", 9}, Partida{"Practice_Feelings", "WWWW", 0},
        Partida{"Practice_Family", "RWRWRWRW", 4}, Partida{"Practice_Family", "RRRRRRRRRR", 10},
        Partida{"Practice_Home", "RRRRRRRRRR", 10}, Partida{"Practice_Home", "WRWRWRW", 3},
        Partida{"Game6", "RRRRRRRRRR", 10}, Partida{"Game6", "RRWWRWRW", 4},
        Partida{"Practice_School", "RRRRRRRRRR", 10}, Partida{"Practice_School", "RWRWRWRW", 4}),
    [](const auto& info) { return std::string(info.param.cena) + "_" + info.param.respostas; });

TEST_F(ClickGames, TheCourseStoresTheBestAndOkReturnsToTheMap) {
  open("Game14", 4, 2);
  for (int i = 0; i < 10; ++i) answer(true);
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  h.advance(1);  // the panel has come in
  EXPECT_EQ(stored(14), 10);
  EXPECT_TRUE(eng::ui::isVisible(*h.findAny("Score/Cartao/Parabens")));
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Score/Cartao/Botoes/BOk")));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 10));
}

TEST_F(ClickGames, APracticeResultStoresNothingAndOkReturnsToTheRoom) {
  open("Practice_Feelings", 4, 2, Resultado::Destino::Pratica);
  for (int i = 0; i < 10; ++i) answer(true);
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  EXPECT_EQ(stored(14), 0);
  EXPECT_FALSE(eng::ui::isVisible(*h.findAny("Score/Cartao/Botoes/BVoo")));
  // No task is passed in practice: the panel speaks of the attempt.
  h.advance(1);
  EXPECT_TRUE(eng::ui::isVisible(*h.findAny("Score/Cartao/Parabens/TextoPratica")));
  EXPECT_FALSE(eng::ui::isVisible(*h.findAny("Score/Cartao/Parabens/Texto")));
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Score/Cartao/Botoes/BOk")));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "PracticeRoom"; }, 10));
}

TEST_F(ClickGames, AWeakPracticeResultAsksForAnotherGoNotForAPass) {
  open("Practice_Clothes", 4, 2, Resultado::Destino::Pratica);
  for (int i = 0; i < 4; ++i) answer(false);
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  h.advance(1);
  EXPECT_TRUE(eng::ui::isVisible(*h.findAny("Score/Cartao/TryAgain/TextoPratica")));
  EXPECT_FALSE(eng::ui::isVisible(*h.findAny("Score/Cartao/TryAgain/Texto")));
}

// Every judged answer shows its mark at once, by click or by drag, and the mark goes
// before the next turn is due.
TEST_F(ClickGames, EveryJudgedAnswerShowsItsMarkForAMoment) {
  auto shownMark = [&]() -> std::string {
    for (const char* m : {"Certo", "Errado"})
      if (eng::GameObject* o = h.findAny(std::string("Marca/") + m); o && eng::ui::isVisible(*o))
        return m;
    return "";
  };
  for (const char* cena : {"Game14", "Game1", "Practice_Home"}) {
    SCOPED_TRACE(cena);
    open(cena, 4, 2, Resultado::Destino::Pratica);
    EXPECT_EQ(shownMark(), "");
    answer(true);
    h.step();
    EXPECT_EQ(shownMark(), "Certo");
    h.advance(lumira::MarcaDeResposta::VISIVEL + lumira::MarcaDeResposta::DESCIDA + 0.1);
    EXPECT_EQ(h.findAny("Marca"), nullptr) << "the mark has gone";
    answer(false);
    h.step();
    EXPECT_EQ(shownMark(), "Errado");
  }
}

TEST_F(ClickGames, OnlyTheExactAcertoIsRight) {
  open("Game14", 4, 2);
  ASSERT_TRUE(waitForTurn());
  ASSERT_TRUE(h.call("Controle", "Game8", "testaAcerto", eng::EventArg::ofString("Acerto")));
  EXPECT_EQ(lista()->erros, 1);
  EXPECT_EQ(lista()->acertos, 0);
  EXPECT_EQ(lista()->rodadas, 1) << "a wrong answer uses up the turn";
}

TEST_F(ClickGames, ASecondPressDuringFeedbackDoesNothing) {
  open("Game14", 4, 2);
  answer(true);
  h.step();
  const Resposta wrong = pick(false);
  EXPECT_FALSE(eng::ui::click(h.engine(), *wrong.controle)) << "the blocker catches it";
  EXPECT_EQ(lista()->erros, 0);
  EXPECT_EQ(lista()->rodadas, 1);
}

TEST_F(ClickGames, Game8RightAnswerPlaysTheRightClipThenTheTurnsSentence) {
  open("Game14", 4, 2);
  ASSERT_TRUE(waitForTurn());
  const std::string turno = visibleTurn();
  audio()->clearPlayed();
  answer(true);
  EXPECT_FALSE(eng::ui::isVisible(*h.findAny("Canvas/Exercicios/" + turno + "/Frase/sentenca")));
  const double fim = length("acerto") + length("Game14-" + turno);
  h.advance(fim - 0.1);
  EXPECT_FALSE(accepts()) << "blocked until the sentence has been spoken";
  h.advance(0.2);
  EXPECT_TRUE(accepts());
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{"acerto", "Game14-" + turno}));
  EXPECT_NE(visibleTurn(), turno);
}

TEST_F(ClickGames, Game8FourthWrongEndsAfterTheWrongClip) {
  open("Game14", 4, 2);
  for (int i = 0; i < 3; ++i) answer(false);
  answer(false);
  h.advance(length("erro") - 0.1);
  EXPECT_EQ(resultPanels(), 0);
  h.advance(0.2);
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_EQ(lista()->pontos, 0);
}

TEST_F(ClickGames, Game1RightPlaysNothingAndBlocksFor2Seconds) {
  open("Game1");
  ASSERT_TRUE(waitForTurn());
  audio()->clearPlayed();
  const std::string turno = visibleTurn();
  answer(true);
  h.advance(1.9);
  EXPECT_FALSE(accepts());
  EXPECT_EQ(visibleTurn(), turno) << "the switch follows the pause";
  h.advance(0.2);
  EXPECT_TRUE(accepts());
  EXPECT_NE(visibleTurn(), turno);
  EXPECT_TRUE(audio()->playedClips().empty());
}

TEST_F(ClickGames, Game1WrongSwitchesAtOnceAndFourthWrongEndsAtOnce) {
  open("Game1");
  ASSERT_TRUE(waitForTurn());
  const std::string turno = visibleTurn();
  answer(false);
  EXPECT_NE(visibleTurn(), turno) << "the turn switches while the wrong clip plays";
  EXPECT_FALSE(accepts()) << "but the blocker stays up for the clip";
  for (int i = 0; i < 2; ++i) answer(false);
  answer(false);
  EXPECT_EQ(resultPanels(), 1) << "no wait for the wrong clip";
}

TEST_F(ClickGames, Game4TakesNoAnswerInTheFirstTwoSecondsNorAfterASwitch) {
  open("Practice_Feelings", 4, 2, Resultado::Destino::Pratica);
  h.advance(1.9);
  EXPECT_FALSE(accepts());
  EXPECT_FALSE(eng::ui::click(h.engine(), *pick(true).controle));
  h.advance(0.2);
  EXPECT_TRUE(accepts());
  answer(false);
  h.advance(length("erro") + 1.9);
  EXPECT_FALSE(accepts());
  h.advance(0.2);
  EXPECT_TRUE(accepts());
}

TEST_F(ClickGames, Game2And6FourthWrongEndsAtOnceWithNoFurtherTurn) {
  for (const char* cena : {"Practice_Clothes", "Practice_Family"}) {
    SCOPED_TRACE(cena);
    open(cena, 4, 2, Resultado::Destino::Pratica);
    for (int i = 0; i < 3; ++i) answer(false);
    answer(false);
    const std::string turno = visibleTurn();
    h.step();
    EXPECT_EQ(resultPanels(), 1);
    h.advance(2);
    EXPECT_EQ(visibleTurn(), turno) << "no switch after the end";
    EXPECT_EQ(resultPanels(), 1);
  }
}

// The prompt heard in a turn is the one numbered like the visible turn object, and the
// blocker lasts exactly as long as it plays (Game11); Game9 prompts after its 2 s pause.
TEST_F(ClickGames, PromptsFollowTheTurnObjectsNumber) {
  for (const char* cena : {"Game6", "Practice_Home"}) {
    SCOPED_TRACE(cena);
    audio()->clearPlayed();
    open(cena, 6, 1);
    for (int i = 0; i < 3; ++i) {
      const std::string turno = visibleTurn();
      const std::string prompt = std::string(cena) + "-" + turno + "-prompt";
      ASSERT_FALSE(audio()->playedClips().empty());
      EXPECT_EQ(audio()->playedClips().back(), prompt);
      ASSERT_TRUE(waitForTurn());
      audio()->clearPlayed();
      answer(true);
      ASSERT_TRUE(h.runUntil([&] { return visibleTurn() != turno; }, 10));
      h.step();
    }
  }
}

TEST_F(ClickGames, Game11BlockerLastsExactlyThePrompt) {
  open("Game6", 6, 1);
  const double prompt = length("Game6-" + visibleTurn() + "-prompt");
  ASSERT_GT(prompt, 0.5);
  h.advance(prompt - 0.05);
  EXPECT_FALSE(accepts());
  h.advance(0.1);
  EXPECT_TRUE(accepts());
  ASSERT_TRUE(h.call("Controle", "Game11", "CliqueAudio"));
  EXPECT_FALSE(accepts()) << "a replay blocks again";
}

// The gap games fill the sentence's gap with the right word as soon as it is chosen, and
// keep it filled through the feedback until the next turn comes; a wrong answer leaves it
// open. Game12 fills it on a click as on a drop.
struct Lacuna {
  const char* cena;
  const char* preenchida;  // the filled-in sentence's label, under the turn's Frase
};

void PrintTo(const Lacuna& p, std::ostream* os) { *os << p.cena; }

class GapFilled : public ClickGames, public ::testing::WithParamInterface<Lacuna> {
 protected:
  // The box of the visible turn's sentence (in a drag turn it is the gap, named like the
  // right word).
  eng::GameObject* frase() {
    eng::GameObject* t = h.findAny("Canvas/Exercicios/" + visibleTurn());
    if (t)
      for (const auto& filho : t->children())
        if (filho->child("sentenca")) return filho.get();
    return nullptr;
  }
  eng::GameObject* preenchida(eng::GameObject& f) { return f.child(GetParam().preenchida); }
  // The filled-in label is shown and the gapped sentence over it (or its text, on a drag
  // gap) is not.
  bool filled(eng::GameObject& f) {
    eng::GameObject* s = f.child("sentenca");
    const bool gapShown = s && s->activeInHierarchy() && s->child("Texto")->activeSelf();
    return preenchida(f) && eng::ui::isVisible(*preenchida(f)) && !gapShown;
  }
};

TEST_P(GapFilled, TheRightWordFillsTheGapDuringTheFeedback) {
  open(GetParam().cena, 4, 2, Resultado::Destino::Pratica);
  ASSERT_TRUE(waitForTurn());
  eng::GameObject* f = frase();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(preenchida(*f), nullptr);
  EXPECT_FALSE(filled(*f)) << "the gap is open before an answer";
  const std::string turno = visibleTurn();
  const Resposta right = pick(true);
  const std::string palavra = eng::ui::labelText(*right.controle);
  ASSERT_FALSE(palavra.empty());
  answer(true);
  h.step();
  ASSERT_TRUE(filled(*f)) << "the gap shows the chosen word at once";
  EXPECT_NE(eng::ui::labelText(*preenchida(*f)).find(palavra), std::string::npos)
      << eng::ui::labelText(*preenchida(*f));
  // Until the turn changes the sentence stays filled.
  for (int i = 0; visibleTurn() == turno; ++i) {
    ASSERT_TRUE(filled(*f)) << "the gap opened again " << i * 0.1 << " s into the feedback";
    ASSERT_LT(i, 100) << "the turn never changed";
    h.advance(0.1);
  }
  // The next turn's gap is open, and a wrong answer leaves it so.
  ASSERT_TRUE(waitForTurn());
  eng::GameObject* g = frase();
  EXPECT_FALSE(filled(*g));
  answer(false);
  h.step();
  EXPECT_FALSE(filled(*g)) << "a wrong answer fills nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryGapGame, GapFilled,
                         ::testing::Values(Lacuna{"Game1", "completa"},
                                           Lacuna{"Practice_Feelings", "completa"},
                                           Lacuna{"Practice_Family", "completa"},
                                           Lacuna{"Game14", "completa"},
                                           Lacuna{"Practice_Clothes", "completa"},
                                           Lacuna{"Practice_School", "Preenchida"}),
                         [](const auto& info) { return std::string(info.param.cena); });

TEST_F(ClickGames, Game9RevealsTheTurnsSentenceAfterARightAnswer) {
  open("Practice_Home", 4, 2, Resultado::Destino::Pratica);
  ASSERT_TRUE(waitForTurn());
  const std::string frase = "Canvas/Exercicios/" + visibleTurn() + "/Frase";
  EXPECT_FALSE(eng::ui::isVisible(*h.findAny(frase)));
  answer(true);
  EXPECT_TRUE(eng::ui::isVisible(*h.findAny(frase)));
}

TEST_F(ClickGames, AnswersMovePlacesButNotTurns) {
  open("Game14", 4, 2);
  std::set<std::string> moved;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(waitForTurn());
    std::set<std::pair<float, float>> slots;
    for (const Resposta& r : lista()->respostas()) {
      EXPECT_EQ(r.controle->parent(), h.findAny("Canvas/Exercicios/" + visibleTurn()));
      const eng::Vec2 at = r.controle->get<eng::ui::RectTransform>()->anchoredPosition;
      slots.insert({at.x, at.y});
      // Authored in the first place (x = -340); permuted, it stands elsewhere in some turns.
      if (r.certa && at.x != -340.f) moved.insert(visibleTurn());
    }
    EXPECT_EQ(slots.size(), 3u) << "three answers in three places";
    answer(true);
  }
  EXPECT_GE(moved.size(), 3u) << "the right answer is not always in the first place";
}

TEST_F(ClickGames, ASceneWithFewerTurnsThanTheGamePlaysEndsCleanly) {
  Estaticos::USUARIOEMJOGO = "Ana";
  Resultado::defineDestino(Resultado::Destino::Pratica);
  ASSERT_TRUE(h.loadScene("Game14"));
  auto* jogo = h.engine().scene().findFirst<ListaDeExercicios>(true);
  jogo->exercicios.resize(2);  // before the game starts
  h.step();
  answer(true);
  answer(true);
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  EXPECT_EQ(lista()->pontos, 2);
}

TEST_F(ClickGames, TheBarAsksBeforeQuittingAndShowsTheInstruction) {
  open("Practice_Clothes", 4, 2, Resultado::Destino::Pratica);
  h.step();
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BarraFixa/BtnInstrucoes")));
  h.step();
  ASSERT_NE(h.find("Titulo"), nullptr);
  h.engine().destroy(h.find("Titulo"));
  // Quitting is open at any time, also while an answer's feedback holds the blocker up.
  answer(true);
  h.step();
  ASSERT_FALSE(accepts());
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BarraFixa/BtnSair")));
  h.step(2);
  ASSERT_NE(h.find("Dialogo"), nullptr);
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Dialogo/Cartao/Botoes/BYes")));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "PracticeRoom"; }, 10));
  EXPECT_EQ(resultPanels(), 0);
}

}  // namespace

namespace {

// Game12's word pieces also drag into the gap (drag scheme A).
class Game12Drags : public ClickGames {
 protected:
  void SetUp() override { open("Practice_School", 4, 2, Resultado::Destino::Pratica); }
  // Presses on the piece, moves in steps to the window point, releases, lets physics see it.
  void drag(eng::GameObject& piece, eng::Vec2 to) {
    pointerDrag(eng::ui::screenCenter(piece), to);
    h.step(3);
  }
  eng::GameObject* gap() { return h.engine().findWithTag("colidido").front(); }
};

TEST_F(Game12Drags, TheRightWordDroppedOnTheGapFillsIt) {
  ASSERT_TRUE(waitForTurn());
  const Resposta right = pick(true);
  const eng::Vec3 start = right.controle->position();
  drag(*right.controle, eng::ui::screenCenter(*gap()));
  EXPECT_EQ(lista()->respostasJulgadas(), 1);
  EXPECT_FALSE(accepts()) << "the feedback runs";
  EXPECT_NEAR(right.controle->position().x, start.x, 0.5f) << "the piece springs back";
  EXPECT_TRUE(eng::ui::isVisible(*gap()->child("Preenchida"))) << "the gap shows the word";
  EXPECT_TRUE(eng::ui::isVisible(*h.findAny("Marca/Certo"))) << "a drop gets its mark too";
  h.advance(length("acerto") + 0.1);
  EXPECT_EQ(lista()->acertos, 0) << "Game12 counts a right answer after its clips";
  ASSERT_TRUE(waitForTurn());
  EXPECT_EQ(lista()->acertos, 1);
}

TEST_F(Game12Drags, AnotherWordOnTheGapSpringsBackAsWrongAndBesideItDoesNothing) {
  ASSERT_TRUE(waitForTurn());
  const Resposta wrong = pick(false);
  const eng::Vec3 start = wrong.controle->position();
  drag(*wrong.controle, {40, 40});  // far from every gap
  EXPECT_EQ(lista()->respostasJulgadas(), 0);
  EXPECT_NEAR(wrong.controle->position().y, start.y, 0.5f);
  drag(*wrong.controle, eng::ui::screenCenter(*gap()));
  EXPECT_EQ(lista()->respostasJulgadas(), 1);
  EXPECT_EQ(lista()->erros, 1) << "counted before the wrong clip";
  EXPECT_NEAR(wrong.controle->position().y, start.y, 0.5f);
  EXPECT_FALSE(eng::ui::isVisible(*gap()->child("Preenchida")));
}

}  // namespace
