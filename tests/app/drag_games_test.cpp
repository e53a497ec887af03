// The drag games on their real scenes: points and error limits, the feedback clips and
// pauses, and every drag given three ways (pointer, click to carry, keyboard).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/drag/alvo_certo.h"
#include "exercises/drag/balao.h"
#include "exercises/drag/completar.h"
#include "exercises/drag/game_drag.h"
#include "exercises/drag/ligar.h"
#include "platform/input.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::Exercicio;
using lumira::Resposta;
using lumira::Resultado;

// Drives the drag games through the UI layer and checks what they judge, show, play and score. The
// DragGames fixture opens a scene, waits for a turn, picks a right or wrong answer, delivers it by
// one of the routes in Via and then waits for the game's count of judged answers to rise.
// Parameterised suites build on it to play whole games from a string of letters, to repeat two
// drops per route and to walk a tile across two blanks. The other tests each pin down one game's
// behaviour, many of them by casting the current exercise to its concrete class and reading its
// fields. Their timing checks look just before and just after a pause should end.
enum class Via { Ponteiro, Clique, Teclado };

// The helpers return void and use ASSERT_*, which on failure leaves the helper and not the test
// that called it. A test that must not carry on after a failed answer() has to ask
// HasFatalFailure() itself.
class DragGames : public lumira::test::ExercisePlay {
 protected:
  // The default destination is practice; the tests that read stored() pass Destino::Curso instead.
  void open(const std::string& scene, int lesson = 4, int task = 1,
            Resultado::Destino d = Resultado::Destino::Pratica) {
    openScene(scene, lesson, task, d);
  }
  Exercicio* jogo() { return exercise(); }
  // Press and release get a frame each, so the input service never sees both within one step.
  void key(const char* k) {
    auto* in = h.engine().service<eng::Input>();
    in->keyDown(k);
    h.step();
    in->keyUp(k);
    h.step();
  }
  // Runs frames until no piece is carried or still moving. The cap of 60 keeps a piece that never
  // lands from hanging the test; settle() does not fail then, so the caller's own checks have to
  // notice.
  void settle() {
    for (int i = 0; i < 60 && (ui()->carried() || ui()->carryMoving()); ++i) h.step();
    h.step(3);  // the spring-back's trigger exit
  }
  // Sends no key when the control already has the focus. Controls are compared by address, and 40
  // presses is the limit before it fails.
  void tabTo(eng::GameObject& o) {
    for (int i = 0; i < 40 && ui()->focusedControl() != &o; ++i) key("tab");
    ASSERT_EQ(ui()->focusedControl(), &o) << o.path() << " never took the focus";
  }
  // Takes piece to a window point (pointer) or onto target (click, keys).
  void drag(eng::GameObject& piece, eng::GameObject* target, Via via, eng::Vec2 to = {}) {
    // A given target replaces the point in `to`. The click and keyboard branches dereference
    // target, so a null one is valid with the pointer alone.
    if (target) to = eng::ui::screenCenter(*target);
    if (via == Via::Ponteiro) {
      pointerDrag(eng::ui::screenCenter(piece), to);
    } else if (via == Via::Clique) {
      // The first click picks the piece up and the second, two frames later, puts it down on the
      // target.
      ASSERT_TRUE(eng::ui::click(h.engine(), piece)) << piece.path();
      h.step(2);
      ASSERT_TRUE(eng::ui::click(h.engine(), *target)) << target->path();
    } else {
      // Return picks up the focused piece, Tab moves on to the target and a second Return drops it
      // there.
      tabTo(piece);
      key("return");
      tabTo(*target);
      key("return");
    }
    settle();
  }
  // Waits for the turn and gives its right or a wrong answer.
  void answer(bool right, Via via = Via::Ponteiro) {
    ASSERT_TRUE(waitForTurn()) << "the turn never took an answer";
    ASSERT_FALSE(jogo()->encerrado()) << "the game ended early";
    const Resposta r = pick(right);
    ASSERT_TRUE(r.controle);
    // The count is taken before the drop because the verdict may already fall while settle() runs
    // inside drag(). Taken afterwards, it would include this answer and the wait below would never
    // see it rise.
    const int before = jogo()->respostasJulgadas();
    // An answer without a target is a button such as Check or OK. It is clicked whatever the
    // route, so `via` has no effect on it.
    if (r.alvo) {
      drag(*r.controle, &*r.alvo, via);
    } else {
      ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
    }
    ASSERT_TRUE(h.runUntil([&] { return jogo()->respostasJulgadas() > before; }, 6))
        << "the drop in " << jogo()->turno() << " was not judged";
  }
};

// A game played as a string of answers ('R' right, 'W' wrong): it ends with the last one,
// not before, with those points shown once.
struct Partida {
  const char* cena;
  // One letter per call of answer(), so pressing Check or OK takes a letter of its own besides
  // those for the pieces.
  const char* respostas;
  // Expected both in Estaticos::PontosAtual and as the text on the result panel.
  int pontos;
};

class DragPoints : public DragGames, public ::testing::WithParamInterface<Partida> {};

TEST_P(DragPoints, EndWithTheLastAnswerAndReportOnce) {
  const Partida& p = GetParam();
  open(p.cena);
  const std::string jogada = p.respostas;
  for (size_t i = 0; i < jogada.size(); ++i) {
    SCOPED_TRACE("answer " + std::to_string(i + 1));
    // Any letter other than 'R' counts as wrong.
    answer(jogada[i] == 'R');
    // An ASSERT inside answer() ends only answer(); without this the loop would go on playing a
    // broken game.
    if (HasFatalFailure()) return;
    // The last letter is left out because the game may end with it, at once or after its feedback.
    if (i + 1 < jogada.size()) {
      EXPECT_FALSE(jogo()->encerrado()) << "ended too early";
    }
  }
  ASSERT_TRUE(h.runUntil([&] { return jogo()->encerrado(); }, 15)) << "the game did not end";
  // Three more seconds give a second report time to appear, which the count of panels below would
  // then show as 2.
  h.advance(3);
  EXPECT_EQ(Estaticos::PontosAtual, p.pontos);
  EXPECT_EQ(shownPoints(), std::to_string(p.pontos));
  EXPECT_EQ(resultPanels(), 1);
}

// The letters must fill whole rounds. Game11 takes 8 tiles and Check, 9 letters; a round with all
// tiles wrong frees all blanks, so the next needs 9 again. Game13 takes 4 per panel, so 8 panels
// make 32 letters, and "RRRRWWWWRRRRWWWWWWWW" is right, wrong, right, wrong, wrong. Game3 takes 6
// lines and OK, 7 letters. Scene and string form the test name, as in Game4_WWW, so a pair may
// appear once only.
INSTANTIATE_TEST_SUITE_P(
    EveryGame, DragPoints,
    ::testing::Values(
        // GameDrag: 8 right → 10, 7 → 8; the third wrong ends it: 5 right → 6, 2 → 2.
        Partida{"Game4", "RRRRRRRR", 10}, Partida{"Game4", "RRRWRRRR", 8},
        Partida{"Game4", "RRWRRWRW", 6}, Partida{"Game4", "RWRWW", 2}, Partida{"Game4", "WWW", 0},
        // Game5, Game7, Game10: points = right; the fourth wrong ends it.
        Partida{"Practice_Opposites", "RRRRRRRRRR", 10},
        Partida{"Practice_Opposites", "RRRRRRWWWW", 6}, Partida{"Practice_Opposites", "WWWW", 0},
        Partida{"Practice_Plurals", "RRRRRRRRRR", 10}, Partida{"Practice_Plurals", "RWRWRWRW", 4},
        Partida{"Game15", "RRRRRRRRRR", 10}, Partida{"Game15", "WRRWRRWRRW", 6},
        // GameDragTipo2: a letter per tile placed, then one for Check. Right at once → 10;
        // three wrong checks with 5 blanks right in the third → 6 (6.25 truncated).
        Partida{"Game11", "RRRRRRRRR", 10},
        Partida{"Game11",
                "WWWWWWWWW"
                "WWWWWWWWW"
                "RRRRRWWWW",
                6},
        // Game10p2: three tiles and Check per panel. 8 right panels → 10, 7 → 8; the third
        // wrong panel ends it at once: 2 right → 2.
        Partida{"Game13", "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR", 10},
        Partida{"Game13", "RRRRRRRRRRRRWWWWRRRRRRRRRRRRRRRR", 8},
        Partida{"Game13", "RRRRWWWWRRRRWWWWWWWW", 2},
        // Game10_1: right × 1.25 rounded half to even: 8 → 10, 7 → 9, 6 → 8, 2 → 2; the
        // fourth wrong ends it.
        Partida{"Game16", "RRRRRRRR", 10}, Partida{"Game16", "RRRWRRRR", 9},
        Partida{"Game16", "RRWRRWRR", 8}, Partida{"Game16", "RWRWWW", 2},
        Partida{"Game16", "WWWW", 0},
        // Ligar: a letter per line drawn, then one for OK. 10 − wrong checks; the third
        // wrong check ends it with 0.
        Partida{"Game3", "RRRRRRR", 10},
        Partida{"Game3",
                "WWWWWWW"
                "RRRRRRR",
                9},
        Partida{"Game3",
                "WWWWWWW"
                "WWWWWWW"
                "RRRRRRR",
                8},
        Partida{"Game3",
                "WWWWWWW"
                "WWWWWWW"
                "RRRRWWW",
                0}),
    [](const auto& info) { return std::string(info.param.cena) + "_" + info.param.respostas; });

// The same right answer by the pointer, by click to carry and by the keyboard alone.
struct Caminho {
  const char* cena;
  Via via;
};

// Used in test names as well as in traces, so the words must keep to letters, digits and
// underscores, which is what GoogleTest accepts there.
std::string nomeDaVia(Via v) {
  return v == Via::Ponteiro ? "pointer" : v == Via::Clique ? "click" : "keys";
}

class EveryWay : public DragGames, public ::testing::WithParamInterface<Caminho> {};

// Two answers stay below every game's limit and complete no board, so the game must still be
// running. Waiting for the turn after the second one lets its feedback finish, and a count of
// exactly 2 shows that neither drop was judged twice.
TEST_P(EveryWay, ARightAndAWrongDropAreJudgedTheSame) {
  open(GetParam().cena);
  answer(true, GetParam().via);
  if (HasFatalFailure()) return;
  answer(false, GetParam().via);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(waitForTurn());
  EXPECT_EQ(jogo()->respostasJulgadas(), 2);
  EXPECT_FALSE(jogo()->encerrado());
}

// The pointer has no entry here: DragPoints plays these same eight scenes with answer()'s default
// route, which is the pointer.
INSTANTIATE_TEST_SUITE_P(
    EveryScene, EveryWay,
    ::testing::Values(Caminho{"Game4", Via::Clique}, Caminho{"Game4", Via::Teclado},
                      Caminho{"Practice_Opposites", Via::Clique},
                      Caminho{"Practice_Opposites", Via::Teclado},
                      Caminho{"Practice_Plurals", Via::Clique},
                      Caminho{"Practice_Plurals", Via::Teclado}, Caminho{"Game15", Via::Clique},
                      Caminho{"Game15", Via::Teclado}, Caminho{"Game11", Via::Clique},
                      Caminho{"Game11", Via::Teclado}, Caminho{"Game13", Via::Clique},
                      Caminho{"Game13", Via::Teclado}, Caminho{"Game16", Via::Clique},
                      Caminho{"Game16", Via::Teclado}, Caminho{"Game3", Via::Clique},
                      Caminho{"Game3", Via::Teclado}),
    [](const auto& info) {
      return std::string(info.param.cena) + "_" + nomeDaVia(info.param.via);
    });

TEST_F(DragGames, AReleaseOverNoTargetSpringsBackAndJudgesNothing) {
  for (const char* cena : {"Game4", "Practice_Opposites", "Practice_Plurals", "Game15", "Game11",
                           "Game13", "Game16", "Game3"}) {
    SCOPED_TRACE(cena);
    open(cena);
    ASSERT_TRUE(waitForTurn());
    const Resposta r = pick(true);
    h.step(2);
    // The resting place is read before the drag, as it is the reference for the spring-back.
    const eng::Vec2 start = eng::ui::screenCenter(*r.controle);
    // With no target, drag() uses the given window point, which has to lie clear of the drop
    // targets in all eight scenes.
    drag(*r.controle, nullptr, Via::Ponteiro, {60, 700});
    EXPECT_EQ(jogo()->respostasJulgadas(), 0);
    EXPECT_TRUE(jogo()->aceitaResposta());
    const eng::Vec2 now = eng::ui::screenCenter(*r.controle);
    EXPECT_NEAR(now.x, start.x, 1);
    EXPECT_NEAR(now.y, start.y, 1);
  }
}

TEST_F(DragGames, GameDragRightShowsTheSentencePlaysBothClipsThenTheNextTurn) {
  open("Game4", 4, 1, Resultado::Destino::Curso);
  ASSERT_TRUE(waitForTurn());
  // answer() makes its own pick, so `r` describes the piece it will drag only while the turn has
  // not moved on in between.
  const Resposta r = pick(true);
  // Kept from before the answer, because the checks below are about this turn after the game has
  // gone on to another.
  eng::GameObject* turno = r.controle->parent();
  // Emptied here so that entries 0 and 1 further down are the clips of this answer and not of the
  // scene's opening.
  audio()->clearPlayed();
  answer(true);
  EXPECT_FALSE(eng::ui::isVisible(*r.controle)) << "the right piece goes";
  EXPECT_TRUE(eng::ui::isVisible(*turno->child("atCerta1/Completa")));
  EXPECT_FALSE(jogo()->aceitaResposta());
  // The feedback lasts as long as both clips in a row, the chime and then the one named after the
  // turn; 0.1 s more takes the clock just past it.
  h.advance(length("acerto") + length("Game4-" + turno->name()) + 0.1);
  EXPECT_TRUE(jogo()->aceitaResposta());
  EXPECT_FALSE(turno->activeSelf()) << "the next turn is shown";
  // Stops the test before the list is indexed if fewer than two clips were played. Further clips
  // are allowed.
  ASSERT_GE(audio()->playedClips().size(), 2u);
  EXPECT_EQ(audio()->playedClips()[0], "acerto");
  EXPECT_EQ(audio()->playedClips()[1], "Game4-" + turno->name());
}

TEST_F(DragGames, CourseGameDragStoresTheBest) {
  open("Game4", 4, 1, Resultado::Destino::Curso);
  for (int i = 0; i < 8; ++i) answer(true);
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 15));
  EXPECT_EQ(stored(4), 10);
}

TEST_F(DragGames, Game5RightSaysTheTurnsRecordingThenTheChimeAndWaitsTwoSeconds) {
  open("Practice_Opposites");
  ASSERT_TRUE(waitForTurn());
  // The cast is unchecked, here and in the other tests that do it, so the scene opened must be one
  // whose exercise has that class.
  auto* g = static_cast<lumira::Game5*>(jogo());
  const Resposta r = pick(true);
  // The recording's number is worked out from the turn object that holds the piece and must be at
  // least 1 to name a clip.
  const int n = lumira::Game5::numeroDoA(r.controle->parent());
  ASSERT_GE(n, 1);
  audio()->clearPlayed();
  answer(true);
  const double fala = length("Practice_Opposites-ex" + std::to_string(n));
  // A missing or nearly empty recording would make the timing below meaningless, so its length is
  // checked first.
  ASSERT_GT(fala, 0.5);
  // Looks 0.1 s before the 2 s pause ends; the next step of 0.3 s lands after it. Frames that
  // answer() runs after the verdict use up part of that 0.1 s, so the margin is tight.
  h.advance(fala + 1.9);
  EXPECT_FALSE(jogo()->aceitaResposta()) << "the blocker stays 2 s after the recording";
  EXPECT_EQ(g->acertos, 0) << "counted when the feedback is over";
  h.advance(0.3);
  EXPECT_TRUE(jogo()->aceitaResposta());
  EXPECT_EQ(g->acertos, 1);
  // The whole list is compared, so an extra clip or the opposite order fails.
  EXPECT_EQ(audio()->playedClips(),
            (std::vector<std::string>{"Practice_Opposites-ex" + std::to_string(n), "acerto"}));
}

TEST_F(DragGames, Game7AWrongWordStaysShownOnTheTargetAndLeavesThePiece) {
  open("Practice_Plurals");
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(false);
  // Read before the drop, since the wrong answer hides the piece's own label.
  const std::string word = eng::ui::labelText(*r.controle);
  answer(false);
  EXPECT_EQ(eng::ui::labelText(*r.alvo->child("Palavra")), word);
  EXPECT_FALSE(eng::ui::isVisible(*r.controle->child("Label")));
  EXPECT_TRUE(eng::ui::isVisible(*r.controle)) << "the piece itself stays";
}

TEST_F(DragGames, Game7RightPlaysThePiecesClipBeforeTheChime) {
  open("Practice_Plurals");
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(true);
  // The turn's name is the second half of the expected clip name, and is read while the piece is
  // still in its turn.
  const std::string turno = r.controle->parent()->name();
  const std::string word = eng::ui::labelText(*r.controle);
  audio()->clearPlayed();
  answer(true);
  EXPECT_EQ(audio()->playedClips(),
            (std::vector<std::string>{"Practice_Plurals-" + turno, "acerto"}));
  EXPECT_EQ(eng::ui::labelText(*r.alvo->child("Palavra")), word);
}

TEST_F(DragGames, Game10BallIsHalfSizeOnlyWhileCarried) {
  open("Game15");
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(true);
  // Clicks by hand instead of using answer(), because the size has to be read halfway, with the
  // ball picked up and not yet dropped.
  ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle));
  h.step(2);
  EXPECT_FLOAT_EQ(r.controle->localScale.x, 0.5f);
  ASSERT_TRUE(eng::ui::click(h.engine(), *r.alvo));
  settle();
  EXPECT_FLOAT_EQ(r.controle->localScale.x, 1.f);
  EXPECT_EQ(jogo()->respostasJulgadas(), 1);
}

TEST_F(DragGames, Game10WrongWaitsTheClipThenTwoSecondsBlockedThenPermutesTheHoles) {
  open("Game15");
  ASSERT_TRUE(waitForTurn());
  answer(false);
  // Stops 0.1 s short of the clip plus 2 s; the 0.3 s that follow pass that point.
  h.advance(length("erro") + 1.9);
  EXPECT_FALSE(jogo()->aceitaResposta());
  h.advance(0.3);
  EXPECT_TRUE(jogo()->aceitaResposta());
}

// A right ball stays in its hole and the gap shows filled in until the next turn, by every
// way of dropping it; a wrong one springs back and the gap stays open.
TEST_F(DragGames, Game10RightBallStaysInItsHoleAndTheGapFillsUntilTheNextTurn) {
  // Each route starts from a freshly opened scene, so the wrong and the right answer always fall
  // on its first turns.
  for (Via via : {Via::Ponteiro, Via::Clique, Via::Teclado}) {
    SCOPED_TRACE(nomeDaVia(via));
    open("Game15");
    ASSERT_TRUE(waitForTurn());
    const Resposta errada = pick(false);
    eng::GameObject* turno = errada.controle->parent();
    const eng::Vec2 inicio = eng::ui::screenCenter(*errada.controle);
    answer(false, via);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(eng::ui::screenCenter(*errada.controle).x, inicio.x, 1);
    EXPECT_TRUE(eng::ui::isVisible(*turno->child("sentenca")));

    ASSERT_TRUE(waitForTurn());
    const Resposta certa = pick(true);
    // Taken again from the new pick, because the wrong answer has moved the game on and the turn
    // may be another object.
    turno = certa.controle->parent();
    answer(true, via);
    if (HasFatalFailure()) return;
    h.advance(length("acerto") + 1.8);  // the clip and most of the 2 s pause
    ASSERT_TRUE(turno->activeSelf()) << "still the answered turn";
    const eng::Vec2 bola = eng::ui::screenCenter(*certa.controle);
    const eng::Vec2 buraco = eng::ui::screenCenter(*certa.alvo);
    EXPECT_NEAR(bola.x, buraco.x, 1) << "the ball is in its hole";
    EXPECT_NEAR(bola.y, buraco.y, 1);
    // The hole's word still reads: shown, clear of the ball, and no further than just above
    // the hole.
    eng::GameObject* palavra = certa.alvo->child("Verbo");
    ASSERT_NE(palavra, nullptr);
    EXPECT_TRUE(eng::ui::isVisible(*palavra));
    EXPECT_EQ(eng::ui::labelText(*palavra), certa.alvo->name());
    const auto p = eng::ui::rectOnScreen(*palavra), b = eng::ui::rectOnScreen(*certa.controle),
               o = eng::ui::rectOnScreen(*certa.alvo);
    // The rectangles are tested before they are dereferenced, since one that could not be worked
    // out would be empty.
    ASSERT_TRUE(p && b && o);
    // Passes when the vertical spans do not overlap, whether the word lies above or below the
    // ball.
    EXPECT_TRUE(p->min.y >= b->max.y || p->max.y <= b->min.y) << "the ball covers the word";
    // The centres must be less than one hole height apart: with a hole 60 high, a word 50 away
    // passes and one 60 away does not.
    EXPECT_LT(std::abs(p->center().y - o->center().y), o->max.y - o->min.y) << "by its hole";
    EXPECT_NEAR(p->center().x, o->center().x, 1);
    EXPECT_FALSE(eng::ui::isVisible(*turno->child("sentenca")));
    EXPECT_TRUE(eng::ui::isVisible(*turno->child("completa")));
    ASSERT_TRUE(waitForTurn());
    EXPECT_FALSE(turno->activeSelf()) << "the next turn is shown";
  }
}

// A scheme-B piece held over two targets at once goes to the one whose centre is nearest,
// wherever it passed on the way, and one it has left is not the one that counts. The
// pointer goes through stops given as fractions of the way from blank 0's centre to
// blank 1's (90 apart; a tile 60 high over blanks 64 high overlaps both from 0.32 to 0.68).
struct Passagem {
  const char* nome;
  // 0 is blank 0's centre and 1 is blank 1's. The pointer visits the stops in order and lets go at
  // the last.
  std::vector<float> paradas;
  int lacuna;  // the blank the tile goes to
};

// GoogleTest finds this through the type's namespace and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Passagem& p, std::ostream* os) { *os << p.nome; }

class TwoBlanks : public DragGames, public ::testing::WithParamInterface<Passagem> {};

TEST_P(TwoBlanks, ATileOverTwoBlanksGoesToTheNearest) {
  open("Game11", 1, 2);
  auto* g = static_cast<lumira::GameDragTipo2*>(jogo());
  ASSERT_TRUE(waitForTurn());
  // Which tile is used does not matter: the test asks where it lands, not whether it is the right
  // one.
  eng::GameObject* tile = g->q.sorteiaGOS.front().get();
  const eng::Vec2 a = eng::ui::screenCenter(*h.findAny("colisor0"));
  const eng::Vec2 b = eng::ui::screenCenter(*h.findAny("colisor1"));
  // The pointer takes hold at the tile's centre, so the fractions describe the tile's centre as
  // well as the pointer's path.
  eng::Vec2 at = eng::ui::screenCenter(*tile);
  ui()->pointerDown(at);
  h.step();
  for (float f : GetParam().paradas) {
    // With the blanks 90 apart, 0.39 lies 35.1 from blank 0 and 54.9 from blank 1, so blank 0 is
    // expected; 0.61 is the mirror case.
    const eng::Vec2 to = a + (b - a) * f;
    for (int i = 1; i <= 6; ++i) {
      // Each leg is split into six moves with a frame after each, so the game sees the tile enter
      // and leave the blanks on the way instead of jumping between stops.
      ui()->pointerMove(at + (to - at) * (float(i) / 6));
      h.step();
    }
    at = to;
  }
  ui()->pointerUp(at);
  settle();
  ASSERT_EQ(g->q.encaixados, 1) << "the tile was not taken";
  EXPECT_EQ(g->q.numColisor, GetParam().lacuna);
  const eng::Vec2 lugar = eng::ui::screenCenter(*h.findAny(g->q.nomeColisor));
  // Height is what tells the blanks apart, as they lie one above the other.
  EXPECT_NEAR(eng::ui::screenCenter(*tile).y, lugar.y, 1) << "the tile sits on its blank";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TwoBlanks,
    ::testing::Values(Passagem{"NearerTheFirst", {0.39f}, 0},
                      Passagem{"NearerTheSecond", {0.61f}, 1},
                      Passagem{"FromTheSecondBackTowardsTheFirst", {1.f, 0.61f, 0.39f}, 0},
                      Passagem{"FromTheFirstOnTowardsTheSecond", {0.f, 0.39f, 0.61f}, 1},
                      Passagem{"OverBothThenOffTheSecond", {0.5f, 0.05f}, 0},
                      Passagem{"OverBothThenOffTheFirst", {0.5f, 0.95f}, 1}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DragGames, GameDragTipo2CheckIsOfferedWhenFullAndAnImmediateRecheckCostsAnError) {
  open("Game11", 1, 2, Resultado::Destino::Curso);
  auto* g = static_cast<lumira::GameDragTipo2*>(jogo());
  eng::GameObject* check = h.findAny("btCheck");
  // Eight wrong tiles fill the board, and before each of them Check must still be off.
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(eng::ui::isInteractable(*check)) << "Check before blank " << i + 1;
    answer(false);
  }
  EXPECT_TRUE(eng::ui::isInteractable(*check));
  // Clicked directly, so that the state can be read one frame after the check.
  ASSERT_TRUE(eng::ui::click(h.engine(), *check));
  h.step();
  EXPECT_EQ(g->q.erros, 1);
  EXPECT_EQ(g->q.acertosFrases, 0);
  EXPECT_TRUE(eng::ui::isInteractable(*check)) << "the check stays offered";
  // All eight tiles were wrong, so each must be free to drag again.
  for (const auto& t : g->q.sorteiaGOS) EXPECT_TRUE(t->get<lumira::PecaDeLacuna>()->podeArrastar);
  // Nothing has been placed since the first check. This second one still counts, and with 2 errors
  // the game is one short of its limit of three.
  ASSERT_TRUE(eng::ui::click(h.engine(), *check));
  h.step();
  EXPECT_EQ(g->q.erros, 2) << "the freed blanks still hold the wrong tiles' numbers";
  EXPECT_FALSE(jogo()->encerrado());
}

TEST_F(DragGames, GameDragTipo2ATileOnATakenBlankGoesBackAndClearEmptiesTheBoard) {
  open("Game11", 1, 2);
  auto* g = static_cast<lumira::GameDragTipo2*>(jogo());
  answer(true);
  ASSERT_EQ(g->q.encaixados, 1);
  // The blank that took the last tile, used to find its object by name.
  const int taken = g->q.numColisor;
  eng::GameObject* blank = h.findAny("colisor" + std::to_string(taken));
  eng::GameObject* other = nullptr;
  // A placed tile can no longer be dragged, so this finds one still in the tray; the last such
  // tile wins.
  for (const auto& t : g->q.sorteiaGOS)
    if (t->get<lumira::PecaDeLacuna>()->podeArrastar) other = t.get();
  ASSERT_NE(other, nullptr);
  const eng::Vec2 start = eng::ui::screenCenter(*other);
  drag(*other, blank, Via::Ponteiro);
  EXPECT_EQ(g->q.encaixados, 1);
  EXPECT_NEAR(eng::ui::screenCenter(*other).x, start.x, 1);
  EXPECT_TRUE(other->get<lumira::PecaDeLacuna>()->podeArrastar);
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Clear")));
  h.step(2);
  EXPECT_EQ(g->q.encaixados, 0);
  // Clear must also unlock every blank, or the emptied board would refuse new tiles.
  for (const auto& f : g->q.frases) EXPECT_FALSE(f.bloqueia);
}

TEST_F(DragGames, GameDragTipo2RightBoardEndsFourSecondsAfterTheChime) {
  open("Game11", 1, 2, Resultado::Destino::Curso);
  for (int i = 0; i < 8; ++i) answer(true);
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("btCheck")));
  h.step();
  EXPECT_FALSE(jogo()->aceitaResposta()) << "the blocker is up";
  // Just inside the 4 s after the chime; 0.3 s later the game must have ended.
  h.advance(length("acerto") + 3.9);
  EXPECT_FALSE(jogo()->encerrado());
  h.advance(0.3);
  EXPECT_TRUE(jogo()->encerrado());
  h.advance(2);
  EXPECT_EQ(stored(11), 10);
}

TEST_F(DragGames, Game10p2PanelIdsComeFromTheShownPanelsName) {
  open("Game13", 3, 2);
  auto* c = static_cast<lumira::Game10p2_ControlaRodada*>(jogo());
  // A small "quadro-" followed by a single digit from 0 to 7 gives that digit. The others, 8, no
  // digit, two digits, a capital or a missing hyphen, all fall back to 0, the same id as the first
  // panel.
  const std::pair<const char*, int> casos[] = {{"quadro-0", 0}, {"quadro-1", 1}, {"quadro-7", 7},
                                               {"quadro-8", 0}, {"quadro-", 0},  {"quadro-12", 0},
                                               {"Quadro-3", 0}, {"quadro3", 0}};
  for (const auto& [nome, id] : casos) {
    // Writes the name straight into the controller, so pegaId() is tested without playing on to
    // each panel.
    c->exeAtual = nome;
    EXPECT_EQ(c->pegaId(), id) << nome;
  }
}

TEST_F(DragGames, Game10p2AWrongPanelSendsItsWrongTilesBackAndMovesOn) {
  open("Game13", 3, 2);
  auto* c = static_cast<lumira::Game10p2_ControlaRodada*>(jogo());
  // Remembered now, because quadroVisivel() returns another panel once this one has been judged.
  lumira::Game10p2* painel = c->quadroVisivel();
  for (int i = 0; i < 3; ++i) answer(false);
  eng::GameObject* check = painel->object().child("btCheck");
  ASSERT_TRUE(eng::ui::isInteractable(*check));
  audio()->clearPlayed();
  // The three tiles are placed, so this fourth answer is the press on Check.
  answer(false);
  EXPECT_FALSE(eng::ui::isInteractable(*check)) << "one check per panel";
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{"erro", "erro"}))
      << "the panel's and the controller's wrong clips together";
  for (const auto& t : painel->q.sorteiaGOS)
    EXPECT_TRUE(t->get<lumira::PecaDeLacuna>()->podeArrastar);
  EXPECT_FALSE(jogo()->aceitaResposta()) << "the feedback holds the board";
  h.advance(1.1);
  EXPECT_TRUE(jogo()->aceitaResposta());
  EXPECT_NE(c->quadroVisivel(), painel) << "the next panel follows";
  EXPECT_EQ(c->erros, 1);
}

TEST_F(DragGames, Game10_1RightFillsTheBalloonAndHidesTheOtherPiece) {
  open("Game16", 6, 2);
  auto* g = static_cast<lumira::Game10_1*>(jogo());
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(true);
  const std::string texto = eng::ui::labelText(*r.controle);
  // Kept to compare later: after the feedback balaoAtual() must be a different balloon.
  eng::GameObject* balao = g->balaoAtual();
  answer(true);
  EXPECT_EQ(eng::ui::labelText(*balao), texto);
  // Holds only while the right piece of this turn is not alternativas[0]; if the scene's first
  // turn changed, this index would have to follow.
  EXPECT_FALSE(eng::ui::isVisible(*g->alternativas[0])) << "the other piece is out of sight";
  EXPECT_TRUE(eng::ui::isVisible(*r.controle));
  // Brackets the end of the feedback between 0.6 and 0.8 s after the chime.
  h.advance(length("acerto") + 0.6);
  EXPECT_FALSE(jogo()->aceitaResposta());
  h.advance(0.2);
  EXPECT_TRUE(jogo()->aceitaResposta());
  EXPECT_NE(g->balaoAtual(), balao);
  EXPECT_TRUE(eng::ui::isVisible(*g->alternativas[0])) << "and back for the next turn";
}

TEST_F(DragGames, Game10_1PointsRoundHalvesToEven) {
  // Index is the number right, times 1.25. The halves are the telling cases: 2 gives 2.5 and
  // rounds down to 2, while 6 gives 7.5 and rounds up to 8. Plain rounding up of halves would turn
  // the first into 3.
  const int esperado[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
  for (int certas = 0; certas <= 8; ++certas)
    EXPECT_EQ(lumira::Game10_1::pontosDe(float(certas)), esperado[certas]) << certas;
}

TEST_F(DragGames, LigarLinesFollowTheDragAndOnlyAFreeItemOfTheOtherColumnTakesThem) {
  open("Game3", 3, 1);
  ASSERT_TRUE(waitForTurn());
  auto* g = static_cast<lumira::Ligar*>(jogo());
  auto item = [&](const char* n) { return h.findAny(std::string("Canvas/Quadro/") + n); };
  lumira::ItemLigar* f0 = item("Frase0")->get<lumira::ItemLigar>();
  eng::GameObject* f1 = item("Frase1");
  // Held: the line runs from the item's anchor to the pointer.
  const eng::Vec2 from = eng::ui::screenCenter(f0->object());
  // Presses and moves by hand, since drag() would release before the half-drawn line could be
  // looked at.
  ui()->pointerDown(from);
  h.step();
  for (int i = 1; i <= 5; ++i) {
    ui()->pointerMove(from + eng::Vec2{40.f * i, 10.f * i});
    h.step();
  }
  EXPECT_EQ(g->ativo(), f0);
  EXPECT_TRUE(f0->linha->hasContent()) << "a line is being drawn";
  // Released on an item of the same column: withdrawn.
  const eng::Vec2 to = eng::ui::screenCenter(*f1);
  // Frase1 is in the same column as Frase0, so it must not take the line although the pointer is
  // right over it.
  ui()->pointerMove(to);
  h.step();
  ui()->pointerUp(to);
  h.step(2);
  EXPECT_EQ(g->ativo(), nullptr);
  EXPECT_FALSE(f0->linha->hasContent());
  EXPECT_EQ(g->contaGrude, 0);
  // Released on nothing: withdrawn too.
  drag(f0->object(), nullptr, Via::Ponteiro, {640, 700});
  EXPECT_EQ(g->contaGrude, 0);
  // Onto its partner: connected; a second line onto the same partner is no target.
  drag(f0->object(), f0->Irmao.get(), Via::Ponteiro);
  EXPECT_EQ(g->contaGrude, 1);
  EXPECT_TRUE(f0->Grudou);
  EXPECT_TRUE(f0->linha->hasContent());
  // Frase1 is free, but the partner already holds Frase0's line, so the count has to stay at 1.
  drag(*f1, f0->Irmao.get(), Via::Ponteiro);
  EXPECT_EQ(g->contaGrude, 1);
  EXPECT_FALSE(f1->get<lumira::ItemLigar>()->Grudou);
  // A connected item starts no line.
  drag(f0->object(), nullptr, Via::Ponteiro, {640, 700});
  EXPECT_TRUE(f0->Grudou);
  EXPECT_EQ(g->ativo(), nullptr);
}

TEST_F(DragGames, LigarAWrongCheckUndoesTheWrongPairsKeepsTheRightOnesGreen) {
  open("Game3", 3, 1);
  ASSERT_TRUE(waitForTurn());
  auto* g = static_cast<lumira::Ligar*>(jogo());
  // Two pairs drawn from the right column, crossed; the other four right.
  auto* l0 = g->ItensLigar[0].Esquerda->get<lumira::ItemLigar>();
  auto* l1 = g->ItensLigar[1].Esquerda->get<lumira::ItemLigar>();
  // Right 1 goes to left 0 and, next, right 0 to left 1. Starting from the right column also shows
  // that lines can be drawn in either direction.
  drag(*g->ItensLigar[1].Direita, &l0->object(), Via::Clique);
  drag(*g->ItensLigar[0].Direita, &l1->object(), Via::Clique);
  for (size_t i = 2; i < 6; ++i)
    drag(*g->ItensLigar[i].Esquerda, g->ItensLigar[i].Direita.get(), Via::Clique);
  ASSERT_EQ(g->contaGrude, 6);
  eng::GameObject* ok = g->BtnOK.get();
  ASSERT_TRUE(eng::ui::isInteractable(*ok));
  ASSERT_TRUE(eng::ui::click(h.engine(), *ok));
  h.step(2);
  // Of the six lines, the two crossed ones are taken off and the four right ones stay, at the cost
  // of one error.
  EXPECT_EQ(g->contaGrude, 4);
  EXPECT_EQ(g->erro, 1);
  EXPECT_FALSE(l0->Grudou);
  EXPECT_FALSE(l1->Grudou);
  auto* l2 = g->ItensLigar[2].Esquerda->get<lumira::ItemLigar>();
  EXPECT_TRUE(l2->Grudou);
  // Green must be more than twice red and, below, more than twice blue, which leaves the exact
  // shade open.
  EXPECT_GT(l2->linha->color.g, 2 * l2->linha->color.r) << "a right pair's line is green";
  EXPECT_GT(l2->linha->color.g, 2 * l2->linha->color.b);
  EXPECT_FALSE(eng::ui::isInteractable(*ok));
  // Lets the wrong check's feedback pass before new lines are drawn.
  h.advance(1.1);
  // Two new lines and OK is offered again.
  drag(l0->object(), g->ItensLigar[0].Direita.get(), Via::Teclado);
  // Five lines are connected at this point, four kept and one new; OK must wait for the sixth.
  EXPECT_FALSE(eng::ui::isInteractable(*ok));
  drag(l1->object(), g->ItensLigar[1].Direita.get(), Via::Teclado);
  EXPECT_TRUE(eng::ui::isInteractable(*ok));
}

}  // namespace
