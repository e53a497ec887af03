// The ten-question boards on their real scenes: Game13 (Practice_Transport), Game14
// (Game17), Game17 (Game9), Game15 (Game8) and Game19 (Game10). Points, the error limit,
// the question order, blocker and pause timings and the edge cases of each, answered
// through the real input path (clicks on the controls) with the clock stepped at 60 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/boards/embaralha_letras.h"
#include "exercises/common/marca.h"
#include "exercises/boards/ordem_palavras.h"
#include "exercises/boards/quadro_temporizado.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "ui/button.h"
#include "ui/grid_layout.h"
#include "ui/image.h"
#include "ui/panel.h"
#include "ui/rect_transform.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::Game13;
using lumira::Game14;
using lumira::Game15;
using lumira::Game17;
using lumira::Game19;
using lumira::QuadroDePerguntas;
using lumira::Resposta;
using lumira::Resultado;

// Plays each board inside the test process: a test opens a scene, waits until the board takes an
// answer, presses controls, advances the simulated clock and then reads the board's counters,
// labels, positions and played clips. answer() is the general player, asking pick() for the next
// control until the board's count of judged answers moves. That count can move before the feedback
// has finished, so tests that check points or clips first advance by the clips' lengths. WordOrder
// and Unscramble build on this fixture for the two boards that need several presses per answer,
// and they fix which question comes first.
class TimedBoards : public lumira::test::ExercisePlay {
 protected:
  // The defaults open a practice game. A failed assertion here leaves only this function, not the
  // test that called it.
  void open(const std::string& scene, int lesson = 1, int task = 1,
            Resultado::Destino d = Resultado::Destino::Pratica) {
    openScene(scene, lesson, task, d);
    ASSERT_NE(board(), nullptr) << scene << " has no board controller";
    // Drops whatever sounded while the scene opened, so played() starts from an empty list.
    audio()->clearPlayed();
  }
  // Looked up afresh on each call, because tests open several scenes in turn and a kept pointer
  // would belong to the previous one.
  QuadroDePerguntas* board() { return h.engine().scene().findFirst<QuadroDePerguntas>(); }
  template <class T>
  T& as() {
    // T must be the controller of the open scene: for another board the cast gives null, and it is
    // dereferenced unchecked.
    return *dynamic_cast<T*>(board());
  }
  // Also returns true when the game has ended, so a caller that needs a turn must check
  // encerrado() as well, as answer() does. The default of 40 s outlasts the letter board's 31 s
  // clock.
  bool waitForTurn(double seconds = 40) {
    return h.runUntil([&] { return accepts() || board()->encerrado(); }, seconds);
  }
  // Tells whether the press reached the object, not whether the board acted on it: a word pressed
  // while another flies gives true and changes nothing, while a button behind the blocker gives
  // false.
  bool click(eng::GameObject& o) { return eng::ui::click(h.engine(), o); }
  // A whole answer as a student gives it: the clicks the board asks for (every word of a
  // sentence, every swap of a word) until it is judged; no control: let the time run out.
  void answer(bool right) {
    ASSERT_TRUE(waitForTurn()) << "the board never took an answer";
    ASSERT_FALSE(board()->encerrado()) << "the game ended early";
    // The count before the answer is the reference: any change from it means this answer has been
    // judged.
    const int before = board()->respostasJulgadas();
    auto judged = [&] { return board()->respostasJulgadas() != before; };
    for (int clicks = 0; !judged(); ++clicks) {
      // The cap turns a board that never judges into a failure instead of an endless loop.
      ASSERT_LT(clicks, 60) << "no judgement after 60 clicks in " << board()->turno();
      // Between clicks the board may be moving tiles or words and refusing input. The end of such
      // a move can itself bring the judgement, so either event ends the wait.
      ASSERT_TRUE(h.runUntil([&] { return accepts() || judged(); }, 40));
      if (judged()) break;
      // Asked again before each click, since the right control depends on what the earlier clicks
      // have moved.
      const Resposta r = pick(right);
      if (!r.controle) {
        ASSERT_TRUE(h.runUntil(judged, 40)) << "the time never ran out";
        break;
      }
      ASSERT_TRUE(click(*r.controle)) << r.controle->path();
      // One frame lets the press take effect before the loop looks at the board again.
      h.step();
    }
  }
  // The clips played, without the click sound of presses that have no sound of their own.
  std::vector<std::string> played() {
    std::vector<std::string> out = audio()->playedClips();
    std::erase(out, std::string("click"));
    return out;
  }
  static eng::Vec2 place(const eng::GameObject& o) {
    return o.get<eng::ui::RectTransform>()->anchoredPosition;
  }
  bool interactable(const char* path) {
    return h.findAny(path)->get<eng::ui::Button>()->interactable;
  }
};

// --- points and the error limit, on every board ---

struct Partida {
  const char* cena;
  int licao, tarefa;  // 0: a practice scene
  // One letter per answer, R for right and W for wrong, in the order they are given.
  const char* respostas;
  int pontos;
};

class TimedBoardPoints : public TimedBoards, public ::testing::WithParamInterface<Partida> {};

TEST_P(TimedBoardPoints, EndWithTheLastAnswerReportOnceAndStoreOnlyCoursePoints) {
  const Partida& p = GetParam();
  const bool curso = p.licao > 0;
  // A practice game is opened with lesson 4, task 2 on purpose: if its points were stored by
  // mistake they would land in slot 14, the one checked at the end.
  open(p.cena, curso ? p.licao : 4, curso ? p.tarefa : 2,
       curso ? Resultado::Destino::Curso : Resultado::Destino::Pratica);
  const std::string jogada = p.respostas;
  for (size_t i = 0; i < jogada.size(); ++i) {
    SCOPED_TRACE("answer " + std::to_string(i + 1));
    // Checked before each answer, so a game that stops one answer early is caught at that answer.
    // In "RWRWRWW" the fourth wrong is the seventh letter, and no panel may show before it.
    EXPECT_EQ(resultPanels(), 0) << "ended before the last answer";
    answer(jogada[i] == 'R');
    // A fatal failure inside answer() returns only from answer(), so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(h.runUntil([&] { return board()->encerrado(); }, 30)) << "the game did not end";
  // Leaves time for the panel to appear, and for a second one to show up if the end were reported
  // twice.
  h.advance(3);
  EXPECT_EQ(Estaticos::PontosAtual, p.pontos);
  EXPECT_EQ(shownPoints(), std::to_string(p.pontos));
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_EQ(board()->respostasJulgadas(), int(jogada.size()));
  // Task 1 of a lesson is stored under the lesson's number and task 2 under that number plus 10:
  // lesson 9, task 1 gives 9 and lesson 7, task 2 gives 17.
  const int tarefa = curso ? (p.tarefa == 1 ? p.licao : p.licao + 10) : 14;
  EXPECT_EQ(stored(tarefa), curso ? p.pontos : 0);
}

// Among the rows are ends by both rules. "RRRWRRRRRW" has two errors and stops at the tenth
// question with 8, "WWRWW" stops at its fourth error with 1, and in "RRWRRWRRWW" the fourth error
// falls on the tenth question. The name generator joins scene and answers, so each pair must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    EveryTimedBoard, TimedBoardPoints,
    ::testing::Values(
        // Ten right score 10; the fourth wrong ends the game at once with the right so far.
        Partida{"Practice_Transport", 0, 0, "RRRRRRRRRR", 10},
        Partida{"Practice_Transport", 0, 0, "RWRWRWW", 3},
        Partida{"Practice_Transport", 0, 0, "WWWW", 0}, Partida{"Game17", 7, 2, "RRRRRRRRRR", 10},
        Partida{"Game17", 7, 2, "RRWRRWRRWW", 6}, Partida{"Game9", 9, 1, "RRRRRRRRRR", 10},
        Partida{"Game9", 9, 1, "RRRWRRRRRW", 8}, Partida{"Game9", 9, 1, "WWRWW", 1},
        Partida{"Game8", 8, 1, "RRRRRRRRRR", 10}, Partida{"Game8", 8, 1, "RRRRRRWWWW", 6},
        Partida{"Game10", 10, 1, "RRRRRRRRRR", 10}, Partida{"Game10", 10, 1, "RWRWRWW", 3}),
    [](const auto& info) { return std::string(info.param.cena) + "_" + info.param.respostas; });

// Every judged answer shows the kit's right/wrong mark at once, on every board: Game15's
// Check and Game19's solved word or time-out included.
TEST_F(TimedBoards, EveryJudgedAnswerShowsItsMark) {
  // Gives the name of the mark in view, or an empty string when neither is visible.
  auto shownMark = [&]() -> std::string {
    for (const char* m : {"Certo", "Errado"})
      if (eng::GameObject* o = h.findAny(std::string("Marca/") + m); o && eng::ui::isVisible(*o))
        return m;
    return "";
  };
  for (const char* cena : {"Practice_Transport", "Game17", "Game9", "Game8", "Game10"}) {
    SCOPED_TRACE(cena);
    open(cena);
    answer(true);
    if (HasFatalFailure()) return;
    h.step();
    EXPECT_EQ(shownMark(), "Certo");
    answer(false);
    if (HasFatalFailure()) return;
    h.step();
    EXPECT_EQ(shownMark(), "Errado");
    // The mark stays for VISIVEL and then sinks for DESCIDA; the extra 0.1 s steps past the end of
    // both.
    h.advance(lumira::MarcaDeResposta::VISIVEL + lumira::MarcaDeResposta::DESCIDA + 0.1);
    EXPECT_EQ(h.findAny("Marca"), nullptr) << "the mark has gone";
    EXPECT_EQ(board()->respostasJulgadas(), 2);
  }
}

// Only the letter board has a clock: on the others a question left alone waits for its
// answer as long as it takes (well past the letter board's 31 s and scripted play's 120 s
// wait), judging nothing, and then takes it as usual.
TEST_F(TimedBoards, AQuestionWithoutAClockWaitsForItsAnswerAndJudgesNothingMeanwhile) {
  // Game10 is left out because its clock would judge the question during the wait.
  for (const char* cena : {"Practice_Transport", "Game17", "Game9", "Game8"}) {
    SCOPED_TRACE(cena);
    open(cena);
    ASSERT_TRUE(waitForTurn());
    // Kept to show that the same question is still up after the wait.
    const std::string turno = board()->turno();
    h.advance(150);
    EXPECT_TRUE(accepts()) << "still waiting for its answer";
    EXPECT_EQ(board()->turno(), turno);
    EXPECT_EQ(board()->respostasJulgadas(), 0);
    EXPECT_EQ(board()->erros, 0);
    EXPECT_EQ(h.findAny("Marca"), nullptr) << "no mark without an answer";
    EXPECT_EQ(played(), std::vector<std::string>{}) << "no chime";
    EXPECT_EQ(resultPanels(), 0);
    answer(true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(board()->respostasJulgadas(), 1);
  }
}

// The mark rises at the foot of the screen while the feedback plays: it covers none of the
// board's controls, words or tiles, nor the clock.
TEST_F(TimedBoards, TheMarkCoversNoControlAndNotTheClock) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap.
  auto overlap = [](const eng::ui::ScreenRect& a, const eng::ui::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (const char* cena : {"Practice_Transport", "Game17", "Game9", "Game8", "Game10"}) {
    SCOPED_TRACE(cena);
    open(cena);
    answer(true);
    if (HasFatalFailure()) return;
    // Measured once the rise is over, when the mark should stand at its highest.
    h.advance(lumira::MarcaDeResposta::SUBIDA + 0.1);
    const auto mark = eng::ui::rectOnScreen(*h.findAny("Marca/Certo"));
    ASSERT_TRUE(mark);
    std::vector<eng::GameObject*> covered;
    for (auto* b : h.engine().scene().findAll<eng::ui::Button>()) covered.push_back(&b->object());
    // The clock is added by hand because the search above finds only buttons; on the other boards
    // the cast gives null and nothing is added.
    if (auto* g = dynamic_cast<Game19*>(board())) covered.push_back(g->relogio.get());
    for (eng::GameObject* o : covered) {
      // The mark's own parts would overlap it, and a control that is not visible cannot be
      // covered.
      if (o->root()->name() == "Marca" || !eng::ui::isVisible(*o)) continue;
      // An object without a screen rectangle yields an empty result, which counts as no overlap.
      const auto r = eng::ui::rectOnScreen(*o);
      EXPECT_FALSE(r && overlap(*mark, *r)) << o->path();
    }
  }
}

// The order is a cyclic shuffle: no question keeps its place, so the list's first never
// comes first; and what is shown first is the order's first.
TEST_F(TimedBoards, NoQuestionKeepsItsPlaceAndTheOrdersFirstIsShownFirst) {
  for (const char* cena : {"Practice_Transport", "Game17", "Game9", "Game8", "Game10"}) {
    SCOPED_TRACE(cena);
    open(cena);
    const std::vector<int> ordem = board()->sorteiaRodada;
    ASSERT_EQ(ordem.size(), 10u);
    // Ten distinct entries rule out a repeated question; the loop below then checks that none sits
    // at its own index.
    EXPECT_EQ(std::set<int>(ordem.begin(), ordem.end()).size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_NE(ordem[size_t(i)], i) << "place " << i;
    ASSERT_TRUE(waitForTurn());
    // k is the list index of the question shown first, and each branch compares that list item
    // with what its board presents.
    const size_t k = size_t(ordem[0]);
    const std::string c = cena;
    if (c == "Practice_Transport") {
      EXPECT_EQ(h.get<eng::ui::Image>("Canvas/Figura")->sprite.name,
                as<Game13>().questoes[k].imagem.name);
    } else if (c == "Game17") {
      EXPECT_EQ(as<Game14>().texto->text, as<Game14>().frases[k]);
    } else if (c == "Game9") {
      // This question is spoken, so it is identified by pressing its listen button and reading
      // which clip played; audios[0] is the question itself.
      ASSERT_TRUE(click(*h.findAny("Canvas/Pergunta/BtnPergunta")));
      EXPECT_EQ(played(), std::vector<std::string>{as<Game17>().questoes[k].audios[0].name});
    } else if (c == "Game8") {
      std::vector<std::string> palavras;
      // btPalavras keeps the sentence's order even though the words stand shuffled on screen, so
      // it can be compared with palavras directly.
      for (const auto& w : as<Game15>().btPalavras) palavras.push_back(eng::ui::labelText(*w));
      EXPECT_EQ(palavras, as<Game15>().questoes[k].palavras);
    } else {
      auto& g = as<Game19>();
      EXPECT_EQ(place(*g.questoes[k].content).x, g.xPainel) << "its panel came in";
      // The order never starts with item 0, so this panel cannot be the one that came in.
      EXPECT_EQ(place(*g.questoes[0].content).x, -1300) << "the list's first waits outside";
    }
  }
}

// --- Game13: a picture and two written answers (Practice_Transport) ---

TEST_F(TimedBoards, Game13SlidesTheAnswersInBehindTheBlockerAndPlaysTheQuestionsClip) {
  open("Practice_Transport");
  auto& g = as<Game13>();
  // The steps below add up from the opening: nothing at 0.9 s, the question set at 1.1 s, buttons
  // sliding at 2.5 s, still blocked at 2.9 s and open at 3.1 s.
  h.advance(0.9);
  for (const auto& b : g.bts) EXPECT_EQ(place(*b).x, -1200) << "off screen to the left";
  h.advance(0.2);  // the first question: picture and labels, blocker up
  EXPECT_TRUE(h.findAny("Canvas/telaBloqueio")->activeSelf());
  EXPECT_EQ(eng::ui::labelText(*g.bts[0]), g.questoes[size_t(g.sorteiaRodada[0])].respostas[0]);
  h.advance(1.4);  // sliding in
  EXPECT_FALSE(click(*g.bts[0])) << "a press during the slide-in reaches nothing";
  EXPECT_EQ(g.respostasJulgadas(), 0);
  h.advance(0.4);
  EXPECT_FALSE(accepts());
  h.advance(0.2);
  EXPECT_TRUE(accepts()) << "the blocker goes as the slides end, 3 s after the start";
  for (const auto& b : g.bts) EXPECT_EQ(place(*b).x, 0);

  const auto& q = g.questoes[size_t(g.sorteiaRodada[0])];
  ASSERT_TRUE(click(*g.bts[0]));
  // The first press has already closed the board in the same frame, so the second reaches nothing.
  ASSERT_FALSE(click(*g.bts[1])) << "one press per question";
  // Stops 0.1 s before both clips end; the next advance of 0.2 s goes 0.1 s beyond, which pins the
  // count to the end of the chime.
  h.advance(length(q.som.name) + length("acerto") - 0.1);
  EXPECT_EQ(g.rodadas, 0) << "the question's clip, then the right chime";
  h.advance(0.2);
  EXPECT_EQ(played(), (std::vector<std::string>{q.som.name, "acerto"}));
  EXPECT_EQ(g.rodadas, 1);
  EXPECT_EQ(g.acertos, 1);
  for (const auto& b : g.bts) EXPECT_EQ(place(*b).x, -1200) << "the buttons jump off";
}

TEST_F(TimedBoards, Game13KeepsTheRightTextOnButtonZeroWhileItsPlaceChanges) {
  open("Practice_Transport");
  auto& g = as<Game13>();
  std::set<float> lugares;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(eng::ui::labelText(*g.bts[0]),
              g.questoes[size_t(g.sorteiaRodada[size_t(i)])].respostas[0]);
    lugares.insert(place(*g.bts[0]).y);
    // Wrong at i = 0, 3, 6 and 9. The fourth error thus falls on the last question, and the error
    // limit cannot cut the ten rounds short.
    answer(i % 3 != 0);
  }
  EXPECT_EQ(lugares.size(), 2u) << "the right answer stood in both places";
}

// --- Game14: a typed statement, True or False (Game17) ---

TEST_F(TimedBoards, Game14TypesThePhraseAndTheKeyDecidesWhichFixedButtonIsRight) {
  open("Game17", 7, 2);
  auto& g = as<Game14>();
  // A 0 makes the True button right and a 1 the False button, so items 1, 4 and 7, counted from 0,
  // are the False statements.
  EXPECT_EQ(g.certas, (std::vector<int>{0, 1, 0, 0, 1, 0, 0, 1, 0, 0}));
  h.advance(1.5);
  const std::string& frase = g.frases[size_t(g.sorteiaRodada[0])];
  const std::string meio = g.texto->text;
  EXPECT_FALSE(meio.empty());
  EXPECT_LT(meio.size(), frase.size()) << "typed letter by letter";
  // The text shown part way must be a prefix of the phrase, not just something shorter.
  EXPECT_EQ(frase.substr(0, meio.size()), meio);
  ASSERT_TRUE(waitForTurn());
  EXPECT_EQ(g.texto->text, frase);
  const float x0 = place(*g.bts[0]).x, x1 = place(*g.bts[1]).x;
  // Play until a False statement, pressing True on it: wrong, with the wrong chime.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(waitForTurn());
    EXPECT_EQ(place(*g.bts[0]).x, x0) << "the buttons never change places";
    EXPECT_EQ(place(*g.bts[1]).x, x1);
    EXPECT_EQ(place(*g.bts[0]).y, 200);
    // rodadas counts finished questions, so it is also the current question's place in the order.
    const int k = g.sorteiaRodada[size_t(g.rodadas)];
    // True statements are answered right, which adds no error. With three False items in ten, one
    // turns up by the eighth question.
    if (g.certas[size_t(k)] != 1) {
      answer(true);
      continue;
    }
    audio()->clearPlayed();
    ASSERT_TRUE(click(*g.bts[0]));
    // rodadas moves on when the feedback is over, so the clips and the cleared board can be read
    // after this.
    ASSERT_TRUE(h.runUntil([&] { return g.rodadas == i + 1; }, 5));
    EXPECT_EQ(played(), std::vector<std::string>{"erro"});
    EXPECT_EQ(g.erros, 1);
    EXPECT_EQ(place(*g.bts[0]).y, -500) << "the buttons drop off screen";
    EXPECT_EQ(g.texto->text, "") << "and the phrase is cleared";
    return;
  }
  ADD_FAILURE() << "no False statement came up";
}

TEST_F(TimedBoards, Game14RightPlaysThePhraseThenTheChime) {
  open("Game17", 7, 2);
  auto& g = as<Game14>();
  ASSERT_TRUE(waitForTurn());
  const int k = g.sorteiaRodada[0];
  answer(true);
  // answer() returns at the judgement while the clips are still running, so the test waits out
  // both.
  h.advance(length(g.Audios[size_t(k)].name) + length("acerto") + 0.1);
  EXPECT_EQ(played(), (std::vector<std::string>{g.Audios[size_t(k)].name, "acerto"}));
}

// --- Game17: a spoken question, spoken answers; answer 1 is right (Game9) ---

TEST_F(TimedBoards, Game17ListeningChangesNoCountAndAnAnswerCountsAfterItsChime) {
  open("Game9", 9, 1);
  auto& g = as<Game17>();
  EXPECT_FALSE(accepts()) << "1 s before the first question";
  ASSERT_TRUE(waitForTurn());
  // Entry 0 is the question's clip and entries 1 to 3 belong to the answers of the same number.
  const auto& audios = g.questoes[size_t(g.sorteiaRodada[0])].audios;
  ASSERT_EQ(audios.size(), 4u);
  ASSERT_TRUE(click(*h.findAny("Canvas/Pergunta/BtnPergunta")));
  h.advance(length(audios[0].name) - 0.1);
  EXPECT_FALSE(accepts()) << "the blocker is up while a clip plays";
  h.advance(0.2);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(waitForTurn());
    ASSERT_TRUE(click(*h.findAny("Canvas/Respostas/Resposta" + std::to_string(k) + "/Ouve")));
  }
  ASSERT_TRUE(waitForTurn());
  std::vector<std::string> esperado;
  for (const auto& a : audios) esperado.push_back(a.name);
  EXPECT_EQ(played(), esperado) << "each control plays its own clip";
  // One sum stands for three checks: the counters start at zero and only go up, so the total is 0
  // only if none has moved.
  EXPECT_EQ(g.acertos + float(g.erros) + float(g.rodadas), 0.f);
  EXPECT_EQ(g.respostasJulgadas(), 0);

  ASSERT_TRUE(click(*h.findAny("Canvas/Respostas/Resposta1/Escolhe")));
  h.advance(length("acerto") - 0.1);
  EXPECT_EQ(g.acertos, 0) << "counted only after the chime";
  h.advance(0.2);
  EXPECT_EQ(g.acertos, 1);
  EXPECT_EQ(g.rodadas, 1);
  EXPECT_TRUE(accepts()) << "the next question at once";
  ASSERT_TRUE(click(*h.findAny("Canvas/Respostas/Resposta3/Escolhe")));
  h.advance(length("erro") + 0.1);
  EXPECT_EQ(g.erros, 1);
}

TEST_F(TimedBoards, Game17ShufflesThePlacesNotTheWiring) {
  open("Game9", 9, 1);
  std::set<float> lugaresDaCerta;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(waitForTurn());
    eng::GameObject* certa = h.findAny("Canvas/Respostas/Resposta1");
    // The answer is found by name and its height recorded, so a change of place shows while the
    // object stays the same.
    lugaresDaCerta.insert(place(*certa).y);
    const Resposta r = pick(true);
    // The right control is Resposta1's own Escolhe button wherever that answer stands.
    EXPECT_EQ(r.controle, certa->child("Escolhe"));
    answer(true);
  }
  EXPECT_GE(lugaresDaCerta.size(), 2u) << "answer 1 moved between places";
}

// --- Game15: the words in order (Game8) ---

class WordOrder : public TimedBoards {
 protected:
  // Opens Game8 with list item `item` as the first sentence and waits for its words.
  void openWith(int item) {
    open("Game8", 8, 1);
    // A reference, so the swap changes the board's own order. It has to happen straight after
    // opening, before the first question is taken from the list.
    auto& ordem = board()->sorteiaRodada;
    // Swapping instead of overwriting keeps each question in the order exactly once. The item must
    // be in the list, as the result of find is used unchecked.
    std::swap(*std::find(ordem.begin(), ordem.end(), item), ordem[0]);
    ASSERT_TRUE(waitForTurn());
  }
  Game15& g() { return as<Game15>(); }
  // The index is the word's place in the sentence, not its place on screen.
  eng::GameObject& word(size_t i) { return *g().btPalavras[i]; }
  // Clicks word i and lets it land.
  void place(size_t i) {
    ASSERT_TRUE(click(word(i))) << i;
    // Waits out the flight, since a click made during it would be ignored. This method hides the
    // fixture's place(), so position checks in these tests name TimedBoards.
    h.advance(0.55);
  }
  std::vector<std::string> line() {
    std::vector<std::string> out;
    // Placed words become children of contentOculto in the order they were placed, so the children
    // read as the sentence so far.
    for (auto& c : g().contentOculto->children()) out.push_back(eng::ui::labelText(*c));
    return out;
  }
};

TEST_F(WordOrder, ASecondClickWhileAWordFliesDoesNothing) {
  openWith(0);
  ASSERT_TRUE(click(word(0)));
  h.step(5);
  // The press does reach the word, hence true; the count of 1 below shows it was ignored.
  EXPECT_TRUE(click(word(1)));
  h.advance(1);
  EXPECT_EQ(g().contaPalavras, 1);
  EXPECT_EQ(line(), std::vector<std::string>{"I"});
  EXPECT_TRUE(interactable("Canvas/Controles/BtnUndo"));
  EXPECT_TRUE(interactable("Canvas/Controles/BtnClear"));
  EXPECT_FALSE(interactable("Canvas/Controles/BtnCheck")) << "check once all are placed";
}

TEST_F(WordOrder, UndoTakesTheLastWordHomeAndClearTakesAll) {
  openWith(0);  // "I usually have a coffee after lunch."
  const size_t n = g().btPalavras.size();
  // A copy of the home positions, taken before any word moves.
  const std::vector<eng::Vec2> casas = g().posBts;
  for (size_t i = 0; i < n; ++i) place(i);
  EXPECT_TRUE(interactable("Canvas/Controles/BtnCheck"));
  ASSERT_TRUE(click(*h.findAny("Canvas/Controles/BtnUndo")));
  h.advance(1.05);
  EXPECT_EQ(TimedBoards::place(word(n - 1)), casas[n - 1]) << "home again";
  // Going home also means moving back under the grid's parent, not only to the old position.
  EXPECT_EQ(word(n - 1).parent(), g().content.get());
  EXPECT_FALSE(interactable("Canvas/Controles/BtnCheck"));
  EXPECT_TRUE(interactable("Canvas/Controles/BtnUndo"));
  EXPECT_EQ(line().size(), n - 1);

  ASSERT_TRUE(click(*h.findAny("Canvas/Controles/BtnClear")));
  h.advance(1.05);
  for (size_t i = 0; i < n; ++i) EXPECT_EQ(TimedBoards::place(word(i)), casas[i]) << i;
  EXPECT_TRUE(line().empty());
  EXPECT_FALSE(interactable("Canvas/Controles/BtnUndo"));
  EXPECT_FALSE(interactable("Canvas/Controles/BtnClear"));

  // Starts again from an empty line with a single word, so undo alone must bring both buttons back
  // to disabled.
  place(2);
  ASSERT_TRUE(click(*h.findAny("Canvas/Controles/BtnUndo")));
  h.advance(1.05);
  EXPECT_FALSE(interactable("Canvas/Controles/BtnUndo")) << "undo of the only word";
  EXPECT_FALSE(interactable("Canvas/Controles/BtnClear"));
  EXPECT_EQ(g().contaPalavras, 0);
}

TEST_F(WordOrder, ARepeatedWordIsRightWhicheverCopyComesFirst) {
  openWith(6);  // "I sometimes have a juice and a sandwich."
  ASSERT_EQ(eng::ui::labelText(word(3)), "a");
  ASSERT_EQ(eng::ui::labelText(word(6)), "a");
  // The second "a" (6) goes where the first (3) belongs and the other way round. The line still
  // reads correctly, so Check must compare texts and not buttons.
  for (size_t i : {0, 1, 2, 6, 4, 5, 3, 7}) place(i);
  ASSERT_TRUE(click(*h.findAny("Canvas/Controles/BtnCheck")));
  h.advance(length("acerto") + length("Game8-ex7") + 0.1);
  EXPECT_EQ(g().acertosGeral, 1);
  EXPECT_EQ(played(), (std::vector<std::string>{"acerto", "Game8-ex7"}));
}

TEST_F(WordOrder, AWrongOrderAndASkipAreWrongSentences) {
  openWith(0);
  const size_t n = g().btPalavras.size();
  place(1);
  for (size_t i = 0; i < n; ++i)
    if (i != 1) place(i);
  ASSERT_TRUE(click(*h.findAny("Canvas/Controles/BtnCheck")));
  h.advance(0.1);
  // On this board acertos counts the words in place of the sentence just checked, while
  // acertosGeral counts right sentences.
  EXPECT_EQ(g().acertos, float(n - 2)) << "two words out of place";
  h.advance(length("erro"));
  EXPECT_EQ(g().erros, 1);
  EXPECT_EQ(g().acertosGeral, 0);
  EXPECT_EQ(played(), std::vector<std::string>{"erro"});
  ASSERT_TRUE(waitForTurn());
  EXPECT_TRUE(line().empty()) << "the next sentence starts with an empty line";
  // BtnNext gives the sentence up, which counts as an error and as a finished round.
  ASSERT_TRUE(click(*h.findAny("Canvas/Controles/BtnNext")));
  h.advance(length("erro") + 0.1);
  EXPECT_EQ(g().erros, 2);
  EXPECT_EQ(g().rodadas, 2);
}

TEST_F(WordOrder, TheWordsNeverStandInTheSentencesOrder) {
  open("Game8", 8, 1);
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(waitForTurn());
    std::vector<std::string> grade;
    // Reads the words in the order of the grid's children, leaving out those already marked as
    // destroyed.
    for (auto& c : g().content->children())
      if (!c->destroyed()) grade.push_back(eng::ui::labelText(*c));
    EXPECT_NE(grade, g().questoes[size_t(g().sorteiaRodada[size_t(i)])].palavras);
    // A layout group that stayed on could put words back in their cells while they are being
    // moved.
    EXPECT_FALSE(g().content->get<eng::ui::GridLayoutGroup>()->enabled())
        << "the grid is off while the words move";
    answer(true);
  }
}

// --- Game19: unscramble the letters against the clock (Game10) ---

class Unscramble : public TimedBoards {
 protected:
  void openWith(int item) {
    open("Game10", 10, 1);
    // The same exchange as in WordOrder: the wanted word goes first in the board's own order,
    // before the first round begins.
    auto& ordem = board()->sorteiaRodada;
    std::swap(*std::find(ordem.begin(), ordem.end(), item), ordem[0]);
    ASSERT_TRUE(waitForTurn());
  }
  Game19& g() { return as<Game19>(); }
  std::string clock() { return eng::ui::labelText(*g().relogio); }
  eng::GameObject& row() {
    // The current word's row. rodadas must still be below the length of the order, so this is for
    // use while a word is in play.
    return *g().questoes[size_t(g().sorteiaRodada[size_t(g().rodadas)])].contentInterno;
  }
  std::vector<eng::GameObject*> tiles() {
    std::vector<eng::GameObject*> out;
    // Sibling order is taken as reading order, and spelt() and the tile indices both rest on it.
    for (auto& c : row().children()) out.push_back(c.get());
    return out;
  }
  std::string spelt() {
    std::string s;
    for (auto* t : tiles()) s += eng::ui::labelText(*t);
    return s;
  }
  // Puts the tiles in the order of `letters` (as if the shuffle had drawn it).
  void arrange(const std::string& letters) {
    // The list is taken once, before any tile is moved, so the index j stays valid while the
    // siblings are reordered.
    auto ts = tiles();
    std::vector<float> xs;
    for (auto* t : ts) xs.push_back(TimedBoards::place(*t).x);
    // Sorted from left to right, so xs[i] is the slot for letter i.
    std::sort(xs.begin(), xs.end());
    // Marks tiles already placed, so that the two t's of "nett" go to two different tiles.
    std::vector<bool> used(ts.size());
    for (size_t i = 0; i < letters.size(); ++i)
      for (size_t j = 0; j < ts.size(); ++j)
        if (!used[j] && eng::ui::labelText(*ts[j]) == letters.substr(i, 1)) {
          used[j] = true;
          ts[j]->get<eng::ui::RectTransform>()->anchoredPosition.x = xs[i];
          // Sending each chosen tile to the end in turn leaves the siblings in the order of the
          // letters, in step with the positions set above.
          ts[j]->setAsLastSibling();
          break;
        }
    // Fails when letters is not made of exactly the tiles of this word.
    ASSERT_EQ(spelt(), letters);
  }
  eng::GameObject& tile(size_t i) { return *tiles()[i]; }
  void swap(size_t a, size_t b) {
    // Returns with the swap still running; it takes about 0.3 s, so callers advance 0.35 s before
    // reading the result.
    ASSERT_TRUE(click(tile(a)));
    ASSERT_TRUE(click(tile(b)));
  }
};

TEST_F(Unscramble, TheClockReadsThirtyDownToZeroAndThenTheTimeIsUp) {
  openWith(2);  // tent
  EXPECT_EQ(clock(), "30");
  EXPECT_EQ(TimedBoards::place(*g().relogio).y, g().yRelogio) << "the clock has come in";
  struct {
    double at;
    const char* reads;
  } leituras[] = {{1.05, "30"}, {2.05, "29"}, {20.05, "11"}, {30.05, "1"}};
  // The times in the table count from the clock's arrival, so each advance covers just the gap
  // since the last one. The readings follow 31 minus the whole seconds passed: 11 at 20.05 s, 1 at
  // 30.05 s.
  double t = 0;
  for (auto& l : leituras) {
    h.advance(l.at - t);
    t = l.at;
    EXPECT_EQ(clock(), l.reads) << "at " << l.at << " s";
  }
  EXPECT_TRUE(accepts());
  h.advance(0.9);
  EXPECT_TRUE(accepts()) << "the last second";
  h.advance(0.1);
  EXPECT_EQ(clock(), "0");
  EXPECT_FALSE(accepts()) << "31 s after the clock arrived";
  EXPECT_TRUE(h.findAny("Canvas/telaBloqueio")->activeSelf());
  h.advance(length("erro") + 0.1);
  EXPECT_EQ(g().erros, 1);
  EXPECT_EQ(played(), std::vector<std::string>{"erro"});
}

TEST_F(Unscramble, TheSameTileTwiceStaysSelectedAndTheNextOneSwapsWithIt) {
  openWith(2);  // tent
  arrange("nett");
  ASSERT_TRUE(click(tile(0)));
  ASSERT_TRUE(click(tile(0)));
  // The second press on the same tile neither counts as a second choice nor clears the first.
  EXPECT_EQ(g().contaClick, 1);
  EXPECT_EQ(g().letra1.get(), &tile(0));
  ASSERT_TRUE(click(tile(3)));
  h.advance(0.35);
  // Tiles 0 and 3 of "nett" have changed places, giving "tetn", which is not yet the word.
  EXPECT_EQ(spelt(), "tetn");
  EXPECT_EQ(g().contaClick, 0);
  EXPECT_FALSE(g().jaAcertou);
  // Exchanges the last two letters of "tetn" to give "tent".
  swap(2, 3);
  h.advance(0.1);
  // Made 0.1 s into the swap: the press reaches the tile, but no selection may start.
  ASSERT_TRUE(click(tile(0)));
  EXPECT_EQ(g().contaClick, 0) << "no click is taken during a swap";
  h.advance(0.25);
  EXPECT_EQ(spelt(), "tent");
  EXPECT_TRUE(g().jaAcertou);
  for (auto* t : tiles())
    EXPECT_NE(t->get<eng::ui::Panel>()->color, eng::Color(1, 1, 1, 1)) << "tinted green";
  h.advance(length("acerto") + length(g().questoes[2].som.name) + 0.1);
  EXPECT_EQ(g().acertos, 1);
}

TEST_F(Unscramble, AWordInOrderIsSolvedOnlyBySwappingAndEqualLettersCount) {
  openWith(8);  // boots
  arrange("boots");
  h.advance(2);
  EXPECT_FALSE(g().jaAcertou) << "no swap, no check";
  // The spelling is the same before and after, so only the end of a swap can have set off the
  // check.
  swap(1, 2);  // the two o's
  h.advance(0.35);
  EXPECT_EQ(spelt(), "boots");
  EXPECT_TRUE(g().jaAcertou);
}

TEST_F(Unscramble, ASwapEndingInTheLastSecondCountsOneEndingAfterItDoesNot) {
  openWith(2);  // tent
  arrange("etnt");
  // The swap starts at 30.4 s and ends near 30.7 s, inside the 31 s.
  h.advance(30.4);
  swap(0, 1);
  h.advance(0.35);
  EXPECT_TRUE(g().jaAcertou) << "solved 30.7 s after the clock arrived";

  TimedBoards::open("Game10", 10, 1);
  auto& ordem = board()->sorteiaRodada;
  std::swap(*std::find(ordem.begin(), ordem.end(), 2), ordem[0]);
  ASSERT_TRUE(waitForTurn());
  arrange("etnt");
  // This one starts at 30.8 s and would end near 31.1 s, just too late.
  h.advance(30.8);
  // Kept as a pointer, since tile(0) goes by sibling order and could name another tile after the
  // swap.
  eng::GameObject* primeira = &tile(0);
  const float x0 = TimedBoards::place(tile(0)).x, x1 = TimedBoards::place(tile(1)).x;
  swap(0, 1);
  h.advance(0.5);
  EXPECT_FALSE(g().jaAcertou) << "the time ran out during the swap";
  const float now = TimedBoards::place(*primeira).x;
  EXPECT_NE(now, x0);
  EXPECT_NE(now, x1) << "the tiles stopped half way";
  h.advance(0.4);
  // Read again 0.4 s later, longer than a whole swap, to show that the movement was stopped and
  // not merely slow.
  EXPECT_EQ(TimedBoards::place(*primeira).x, now) << "and stay";
  h.advance(length("erro"));
  EXPECT_EQ(g().erros, 1);
  EXPECT_EQ(g().acertos, 0);
}

// A press as the time runs out is judged once or not at all: a swap that ends while time
// is left solves the word, one that ends later (or a click once the time is up) leaves it
// wrong; either way the word is judged exactly once, with its mark, and the next word
// starts with a full clock.
TEST_F(Unscramble, APressAsTimeRunsOutIsJudgedOnceOrNotAtAll) {
  struct Caso {
    double swapAt;  // seconds after the clock arrived (the time is up at 31)
    // With a swap of about 0.3 s, a start at 30.6 ends near 30.9 and counts, 30.75 ends near 31.05
    // and does not, and 31.05 is a click after the time is up.
    bool solved;
  } casos[] = {{30.6, true}, {30.75, false}, {30.95, false}, {31.05, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.swapAt);
    openWith(2);  // tent
    arrange("etnt");
    h.advance(c.swapAt);
    // The results are not asserted, because in the last case the clicks come after the time is up.
    click(tile(0));
    click(tile(1));
    h.step();
    ASSERT_TRUE(h.runUntil([&] { return board()->respostasJulgadas() > 0; }, 3));
    h.step(3);  // the mark rises from below the screen
    // Read before the next turn begins, while jaAcertou still speaks of this word.
    EXPECT_EQ(g().jaAcertou, c.solved);
    EXPECT_TRUE(eng::ui::isVisible(*h.findAny(c.solved ? "Marca/Certo" : "Marca/Errado")));
    ASSERT_TRUE(waitForTurn());
    // Still 1 once the next word is up, so the swap and the time-out did not both judge the same
    // word.
    EXPECT_EQ(board()->respostasJulgadas(), 1) << "judged once";
    EXPECT_EQ(g().acertos, c.solved ? 1 : 0);
    EXPECT_EQ(g().erros, c.solved ? 0 : 1);
    EXPECT_EQ(g().rodadas, 1);
    EXPECT_EQ(clock(), "30");
    EXPECT_EQ(g().tempo, Game19::kTempo);
  }
}

}  // namespace
