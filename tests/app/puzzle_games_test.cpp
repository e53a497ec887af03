// The puzzle-like exercises on their real scenes: animal sounds (Game2), the crime to solve
// (Game19), the memory cards (Practice_Memory) and the bomb (Practice_Bomb). Answers go
// through the real input path: clicks on the controls, drags and the click-to-carry way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/choice/bomba.h"
#include "exercises/choice/cartas_de_memoria.h"
#include "exercises/choice/investigacao.h"
#include "exercises/choice/sons_de_animais.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "ui/image.h"
#include "ui/panel.h"
#include "ui/particle_burst.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::Exercicio;
using lumira::Game18;
using lumira::Game3;
using lumira::Game6_2;
using lumira::principal_game2_2;
using lumira::Resposta;
using lumira::Resultado;

// Shared base of the four games' fixtures. A derived fixture opens its scene in SetUp and reaches
// the game's own type through as(). Scripted answers then run through play and click, which wait
// for the exercise, ask pick for a right or wrong control and click it through the UI, and
// expectEnd closes the run by checking points, panel and storage together.
class Puzzles : public lumira::test::ExercisePlay {
 protected:
  void open(const std::string& scene, int lesson, int task, Resultado::Destino d) {
    openScene(scene, lesson, task, d);
  }
  Exercicio* ex() { return exercise(); }
  // Gives null when the scene's exercise is not a T. The jogo() helpers dereference the result
  // directly, so the scene opened in SetUp must be the one that holds that game.
  template <class T>
  T* as() {
    return dynamic_cast<T*>(ex());
  }
  // True also when the game has ended, so that a finished game stops the wait at once instead of
  // using up the limit of 60. A caller that needs a live game must still check encerrado(), as
  // click does.
  bool waitForAnswer() {
    return h.runUntil([&] { return ex()->aceitaResposta() || ex()->encerrado(); }, 60);
  }
  // Waits until the exercise takes an answer and clicks its right or a wrong one.
  void click(bool right) {
    ASSERT_TRUE(waitForAnswer()) << "no answer was taken";
    ASSERT_FALSE(ex()->encerrado()) << "the game ended early";
    // Picked after the wait because the right control depends on where the game stands: in the
    // animal sounds it is a word first and an animal next.
    const Resposta r = pick(right);
    ASSERT_NE(r.controle, nullptr);
    ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
  }
  // One letter is one answer: 'R' is right and anything else is wrong. An empty string plays
  // nothing, which the crime table uses for cases that never reach the final questions.
  void play(const std::string& answers) {
    for (size_t i = 0; i < answers.size(); ++i) {
      SCOPED_TRACE("answer " + std::to_string(i + 1));
      click(answers[i] == 'R');
      // A failed ASSERT inside click leaves only click itself, so the loop has to look for it and
      // stop; otherwise the remaining answers would be played into a game in an unknown state.
      if (HasFatalFailure()) return;
    }
  }
  // False both when nothing has this path and when the click is not taken, so tests can also use
  // it to show that a control is blocked.
  bool clickPath(const std::string& path) {
    eng::GameObject* o = h.findAny(path);
    return o && eng::ui::click(h.engine(), *o);
  }
  // An object that is not found counts as not shown, the same result as one that is there but
  // invisible.
  bool shown(const std::string& path) {
    eng::GameObject* o = h.findAny(path);
    return o && eng::ui::isVisible(*o);
  }
  // Ends the game and checks its one report: points, panel, storage.
  void expectEnd(int points, int task, bool course) {
    // The task here is the number the points are stored under, not the task passed to open: lesson
    // 2 task 1 is checked under 2, and lesson 9 task 2 under 19. With course false the stored
    // value must still be 0, whatever points the panel shows.
    ASSERT_TRUE(h.runUntil([&] { return ex()->encerrado(); }, 20)) << "the game did not end";
    h.advance(5);  // anything still pending has run out
    EXPECT_EQ(Estaticos::PontosAtual, points);
    EXPECT_EQ(shownPoints(), std::to_string(points));
    // Counted after the extra wait, so a second report that came late would show up as a second
    // panel.
    EXPECT_EQ(resultPanels(), 1);
    EXPECT_EQ(stored(task), course ? points : 0);
  }
};

// ---------------------------------------------------------------------------------------
// Game3 in the course's "Game2": word, then animal, six times.

class AnimalSounds : public Puzzles {
 protected:
  void SetUp() override { open("Game2", 2, 1, Resultado::Destino::Curso); }
  Game3& jogo() { return *as<Game3>(); }
  bool wordsShown() {
    for (int k = 1; k <= 6; ++k)
      if (!shown("Canvas/Palavras/Palavra" + std::to_string(k))) return false;
    return true;
  }
  bool animalsShown() {
    for (int k = 1; k <= 6; ++k)
      if (!shown("Canvas/Animais/Animal" + std::to_string(k))) return false;
    return true;
  }
};

// One scripted game: a letter for each pick, words and animals alike, and the points expected at
// the end.
struct Picks {
  const char* picks;
  int pontos;
};
class AnimalPoints : public AnimalSounds, public ::testing::WithParamInterface<Picks> {};

// Six words and six animals make twelve right picks, which end the game; the points are 10 × right
// ÷ all picks, rounded down. With one wrong pick that is 120 ÷ 13 = 9. A fourth wrong pick ends
// the game early and caps the points at 6, so 7 becomes 6 while 3 stays 3.
TEST_P(AnimalPoints, RightPicksOverAllPicksCutTo6AtTheFourthWrong) {
  play(GetParam().picks);
  expectEnd(GetParam().pontos, 2, true);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimalPoints,
                         ::testing::Values(Picks{"RRRRRRRRRRRR", 10},    // 120 ÷ 12
                                           Picks{"RRRWRRRRRRRRR", 9},    // 120 ÷ 13
                                           Picks{"WRRRRRRRRRRRWR", 8},   // 120 ÷ 14
                                           Picks{"RRWRRWRRRRWRRRR", 8},  // 120 ÷ 15
                                           Picks{"RRRRRRRRRRRWWWW", 6},  // 110 ÷ 15 = 7, cut to 6
                                           Picks{"WRWRWW", 3}),  // 20 ÷ 6, the fourth wrong
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(AnimalSounds, ARightWordRevealsItsBoardCardAndLocksTheSoundUntilTheAnimal) {
  EXPECT_TRUE(wordsShown());
  EXPECT_FALSE(shown("Canvas/Animais/Animal1"));
  EXPECT_FALSE(shown("Canvas/Quadro/Vagas/Ref1"));
  click(true);
  EXPECT_TRUE(shown("Canvas/Quadro/Vagas/Ref1"));
  EXPECT_TRUE(animalsShown());
  EXPECT_FALSE(shown("Canvas/Palavras/Palavra1"));
  EXPECT_FALSE(eng::ui::isInteractable(*h.findAny("Canvas/botaoSons")));
  click(false);  // a wrong animal keeps the animal phase
  EXPECT_TRUE(animalsShown());
  // rodadas counts picks, right or wrong: the right word and the wrong animal make two.
  EXPECT_EQ(jogo().rodadas, 2);
  ASSERT_TRUE(waitForAnswer());
  audio()->clearPlayed();
  // The button is locked in this phase, so a click would not get through; calling the method
  // directly shows that it stays silent by itself too.
  h.call("Controle", "Game3", "tocaPergunta");
  EXPECT_TRUE(audio()->playedClips().empty()) << "no sound in the animal phase";
  click(true);
  EXPECT_TRUE(wordsShown());
  EXPECT_TRUE(eng::ui::isInteractable(*h.findAny("Canvas/botaoSons")));
  EXPECT_FALSE(shown("Canvas/Quadro/Vagas/Ref2"));
  // The word and the animal count separately, so one finished animal gives two right answers.
  EXPECT_EQ(jogo().acertos, 2);
  EXPECT_EQ(jogo().erros, 1);
}

TEST_F(AnimalSounds, TheSoundPlaysOnlyWhenAskedAsOftenAsWantedWithTheBlockerUpMeanwhile) {
  h.advance(2);
  EXPECT_TRUE(audio()->playedClips().empty()) << "no sound by itself";
  const double dog = length("som-dog");
  // The loop looks 0.1 s before the clip's end, so the clip has to be clearly longer than that for
  // the blocker to be caught while it is up.
  ASSERT_GT(dog, 0.5);
  for (int vez = 0; vez < 3; ++vez) {
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(clickPath("Canvas/botaoSons"));
    h.advance(dog - 0.1);
    EXPECT_FALSE(jogo().aceitaResposta());
    EXPECT_FALSE(clickPath("Canvas/Palavras/Palavra1")) << "the blocker catches it";
    h.advance(0.2);
    EXPECT_TRUE(jogo().aceitaResposta());
  }
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>(3, "som-dog")));
  // Listening three times has not moved the game on: it is still at the first sound.
  EXPECT_EQ(jogo().contRodada, 0);
  // The word and then the animal finish the first sound, so the button now has to play the second
  // one.
  click(true);
  click(true);
  audio()->clearPlayed();
  ASSERT_TRUE(waitForAnswer());
  ASSERT_TRUE(clickPath("Canvas/botaoSons"));
  EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{"som-cow"}) << "the second sound";
}

// ---------------------------------------------------------------------------------------
// Game18 in the course's "Game19".

class Crime : public Puzzles {
 protected:
  void SetUp() override { open("Game19", 9, 2, Resultado::Destino::Curso); }
  Game18& jogo() { return *as<Game18>(); }
  void start() {
    ASSERT_TRUE(clickPath("Canvas/telaStart/Cartao/BtnStart"));
    h.step();
  }
  int cluesShown() {
    int n = 0;
    for (int k = 1; k <= 10; ++k) n += shown("Canvas/Pistas/pistas/Pista" + std::to_string(k));
    return n;
  }
};

// One scripted case. The fourth wrong answer loses it on the spot: "WRWRWW" stops at its sixth
// answer and "RWWRRRWRRW" at its tenth, so both leave finais empty. Otherwise the ten questions
// lead to the final, where a wrong culprit ends the case before a crime is asked for.
struct Caso {
  const char* perguntas;  // 'R' right, 'W' wrong
  const char* finais;     // culprit, then crime
  int pontos;
  const char* tela;
};
class CrimeOutcomes : public Crime, public ::testing::WithParamInterface<Caso> {};

TEST_P(CrimeOutcomes, TheCaseIsSolvedOnlyByTheRightCulpritAndCrime) {
  const Caso& c = GetParam();
  start();
  play(c.perguntas);
  play(c.finais);
  // play returns normally after a fatal failure, so without this check expectEnd would pile
  // misleading failures on top of the real one.
  if (HasFatalFailure()) return;
  expectEnd(c.pontos, 19, true);
  EXPECT_TRUE(shown(std::string("Canvas/") + c.tela));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CrimeOutcomes,
    ::testing::Values(Caso{"RRRWRRWRWR", "RR", 10, "telaGanhou"},  // three wrong: still solved
                      Caso{"RRRRRRRRRR", "W", 0, "telaPerdeu"},    // a wrong culprit ends it
                      Caso{"RRRRRRRRRR", "RW", 0, "telaPerdeu"},   // right culprit, wrong crime
                      Caso{"RWWRRRWRRW", "", 0, "telaPerdeu"},     // the fourth wrong, last
                      Caso{"WRWRWW", "", 0, "telaPerdeu"}),        // the fourth wrong
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Crime, ClueKComesWithARightAnswerInTurnKAndStaysForTheFinal) {
  EXPECT_TRUE(shown("Canvas/telaStart"));
  EXPECT_FALSE(jogo().aceitaResposta()) << "the opening screen is up";
  start();
  click(true);
  EXPECT_TRUE(shown("Canvas/Pistas/pistas/Pista1")) << "shown with the right clip";
  click(false);
  click(true);
  ASSERT_TRUE(waitForAnswer());
  EXPECT_FALSE(shown("Canvas/Pistas/pistas/Pista2"));
  EXPECT_TRUE(shown("Canvas/Pistas/pistas/Pista3"));
  // Turns 4 to 9 are right and turn 10 is wrong. With turn 2 also wrong, clues 1, 3 and 4 to 9 are
  // in view, which makes the eight counted below. Two wrong answers stay under the four that would
  // lose the case.
  play("RRRRRRW");  // the tenth answer wrong
  ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/telaFinal"); }, 10));
  EXPECT_EQ(cluesShown(), 8) << "the clues stay in view for the final questions";
  EXPECT_FALSE(shown("Canvas/exercicios"));
  EXPECT_FALSE(shown("Canvas/telaFinal/crimes"));
}

TEST_F(Crime, TheRightCulpritLocksTheSuspectsAndTheEndingsWaitTheirSeconds) {
  start();
  play("RRRRRRRRRR");
  click(true);
  for (int i = 1; i <= 5; ++i)
    EXPECT_FALSE(eng::ui::isInteractable(
        *h.findAny("Canvas/telaFinal/Suspeitos/suspeito" + std::to_string(i))));
  EXPECT_TRUE(shown("Canvas/telaFinal/crimes"));
  click(true);
  EXPECT_TRUE(shown("Canvas/telaGanhou"));
  // Looking 0.1 s before and 0.1 s after the wait pins the panel to its moment: neither early nor
  // missing.
  h.advance(Game18::kEsperaGanhou - 0.1);
  EXPECT_EQ(resultPanels(), 0);
  h.advance(0.2);
  EXPECT_EQ(resultPanels(), 1);
}

TEST_F(Crime, TheFourthWrongAnswerLosesAtOnceAndReportsAfterFourSeconds) {
  start();
  play("WWW");
  click(false);
  // The losing screen may come a little after the click, so the test waits for it first and
  // measures kEsperaPerdeu from when it appears.
  ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/telaPerdeu"); }, 5));
  h.advance(Game18::kEsperaPerdeu - 0.1);
  EXPECT_EQ(resultPanels(), 0);
  h.advance(0.2);
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_FALSE(shown("Canvas/telaFinal"));
}

// ---------------------------------------------------------------------------------------
// principal_game2_2 in "Practice_Memory".

class Memory : public Puzzles {
 protected:
  void SetUp() override { open("Practice_Memory", 4, 2, Resultado::Destino::Pratica); }
  principal_game2_2& jogo() { return *as<principal_game2_2>(); }
  // Pair p sits at indexes 2p and 2p + 1 of cartasTela: the even card carries the picture and the
  // odd one the word. Cards 0 and 1 match, while 0 and 3 are the picture of pair 0 and the word of
  // pair 1.
  eng::GameObject& carta(int k) { return *jogo().cartasTela[size_t(k)]; }
  std::string picture(int k) { return carta(k).getInChildren<eng::ui::Image>()->sprite.name; }
  std::string word(int k) { return eng::ui::labelText(carta(k)); }
  // Clicks card k (index in cartasTela) once the game takes it.
  void turn(int k) {
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(eng::ui::click(h.engine(), carta(k))) << "card " << k;
  }
  // Plays the game to its end with the given number of wrong pairs first.
  void playWith(int wrongPairs) {
    // The same two cards serve for each wrong pair, because they turn back face down and turn()
    // waits until the game takes a card again.
    for (int i = 0; i < wrongPairs; ++i) {
      turn(0);
      turn(3);  // pairs 0 and 1
      if (HasFatalFailure()) return;
    }
    for (int p = 0; p < 6; ++p) {
      turn(2 * p);
      turn(2 * p + 1);
      if (HasFatalFailure()) return;
    }
  }
};

// Up to three wrong pairs cost nothing, then each one costs a point, down to a floor of 1: 4 give
// 9, 6 give 7, 12 give 1, and 40 still give 1.
TEST_F(Memory, WrongPairsCostPointsAfterTheFirstThree) {
  const int table[][2] = {{0, 10}, {3, 10}, {4, 9}, {6, 7}, {10, 3}, {12, 1}, {40, 1}};
  for (auto [erros, pontos] : table)
    EXPECT_EQ(principal_game2_2::pontosDe(erros), pontos) << erros << " wrong pairs";
}

class MemoryGames : public Memory, public ::testing::WithParamInterface<int> {};

TEST_P(MemoryGames, TheSixthPairEndsWithThePointsOfTheWrongPairs) {
  playWith(GetParam());
  // The expected points come from pontosDe itself, whose numbers the table test above pins: 0 and
  // 3 wrong pairs give 10, and 5 give 8.
  expectEnd(principal_game2_2::pontosDe(GetParam()), 14, false);
  EXPECT_EQ(jogo().erros, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, MemoryGames, ::testing::Values(0, 3, 5));

TEST_F(Memory, TheFacesShowForTenSecondsThenEveryCardIsFaceDown) {
  EXPECT_EQ(picture(0), jogo().infoCartas[0].frente.name);
  EXPECT_EQ(picture(1), "carta-frente");
  EXPECT_EQ(word(1), jogo().infoCartas[0].palavra);
  h.advance(principal_game2_2::kMostra - 0.1);
  EXPECT_FALSE(eng::ui::click(h.engine(), carta(0))) << "no card can be turned yet";
  h.advance(0.2);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(picture(k), "carta-costas") << k;
    EXPECT_EQ(word(k), "") << k;
  }
}

TEST_F(Memory, AWrongPairTurnsBackAndATurnedCardCannotBeTurnedAgain) {
  turn(0);
  EXPECT_EQ(picture(0), jogo().infoCartas[0].frente.name);
  // The click does reach the card, unlike the one on a third card below; the game just does not
  // count it, so qtdeClicks stays at 1.
  ASSERT_TRUE(eng::ui::click(h.engine(), carta(0)));
  EXPECT_EQ(jogo().qtdeClicks, 1) << "the same card twice is not a pair";
  turn(2);  // two picture cards
  EXPECT_FALSE(eng::ui::click(h.engine(), carta(5))) << "no third card while judging";
  // The pair turns back once the pause before the sound and the "erro" clip are over; the extra
  // 0.05 s steps past that moment.
  h.advance(principal_game2_2::kAntesDoSom + length("erro") + 0.05);
  EXPECT_EQ(jogo().erros, 1);
  EXPECT_EQ(picture(0), "carta-costas");
  EXPECT_EQ(picture(2), "carta-costas");
  turn(1);
  turn(0);  // a pair, in any order
  audio()->clearPlayed();
  // The list is cleared after the second card is turned, so it holds just the verdict's sounds:
  // the pair's own clip after the pause, then "acerto".
  h.advance(principal_game2_2::kAntesDoSom + 0.05);
  const std::string som = jogo().infoCartas[0].som.name;
  h.advance(length(som) + length("acerto"));
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{som, "acerto"}));
  EXPECT_EQ(jogo().acertos, 1);
  EXPECT_FALSE(eng::ui::isInteractable(carta(0)));
  EXPECT_EQ(word(1), jogo().infoCartas[0].palavra) << "a found pair stays face up";
}

// ---------------------------------------------------------------------------------------
// Game6_2 in "Practice_Bomb".

class Bomb : public Puzzles {
 protected:
  void SetUp() override { open("Practice_Bomb", 4, 2, Resultado::Destino::Pratica); }
  Game6_2& jogo() { return *as<Game6_2>(); }
  void start() {
    ASSERT_TRUE(clickPath("Canvas/btStart/BtnStart"));
    h.step(2);
  }
  std::string clock() { return jogo().relogio->text; }
  eng::GameObject& piece(int i) { return *jogo().exercicio.Arrastaveis[size_t(i)]; }
  eng::GameObject& ending(int i) { return *jogo().exercicio.Colisores[size_t(i)]; }
  // Carries a piece as a hand would: press at its centre, ten moves with a frame after each, then
  // release. The fifth move is halfway. The three frames after the release let the drop be handled
  // before a test looks at the result.
  void drag(eng::GameObject& p, eng::Vec2 to) {
    auto* ui = h.engine().system<eng::ui::UiSystem>();
    const eng::Vec2 from = eng::ui::screenCenter(p);
    ui->pointerDown(from);
    h.step();
    for (int i = 1; i <= 10; ++i) {
      ui->pointerMove(from + (to - from) * (float(i) / 10));
      h.step();
    }
    ui->pointerUp(to);
    h.step(3);
  }
  // Piece i belongs to ending i, so equal indexes make a right pair and different ones a wrong
  // pair. It returns without waiting for the feedback to finish; the next match waits for that.
  void match(int i, int j) {
    ASSERT_TRUE(waitForAnswer());
    drag(piece(i), eng::ui::screenCenter(ending(j)));
  }
  // How long a verdict holds the game up: its clip and half a second more. Tests step to just
  // before or just after this.
  double feedback(bool right) { return length(right ? "acerto" : "erro") + 0.5; }
};

TEST_F(Bomb, TheClockReadsHoursMinutesSeconds) {
  EXPECT_EQ(Game6_2::textoDoRelogio(45), "00:00:45");
  EXPECT_EQ(Game6_2::textoDoRelogio(10), "00:00:10");
  EXPECT_EQ(Game6_2::textoDoRelogio(9), "00:00:09");
  EXPECT_EQ(Game6_2::textoDoRelogio(0), "00:00:00");
}

TEST_F(Bomb, NothingRunsBeforeTheStartAndTheTimeRunningOutExplodesOnce) {
  h.advance(5);
  EXPECT_EQ(clock(), "00:00:45");
  EXPECT_FALSE(jogo().aceitaResposta());
  EXPECT_EQ(eng::ui::labelText(ending(0)), "") << "no pair given away before the start";
  start();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(eng::ui::labelText(piece(i)), jogo().exercicio.ComecoFrase[size_t(i)]);
    EXPECT_EQ(eng::ui::labelText(ending(i)), jogo().exercicio.FinalFrase[size_t(i)]);
  }
  audio()->clearPlayed();
  // 45 − 36 leaves 9 seconds, with one "apito" for each second counted. The fuse is then near 9 ÷
  // 45 = 0.2, under the 0.25 checked below.
  h.advance(36);
  EXPECT_EQ(clock(), "00:00:09");
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>(36, "apito")));
  EXPECT_LT(jogo().pavio->fillAmount, 0.25f) << "the fuse burns down with the clock";
  h.advance(9);
  EXPECT_EQ(clock(), "00:00:00");
  EXPECT_FALSE(shown("Canvas/bomba"));
  EXPECT_EQ(eng::ui::labelText(*h.findAny("Canvas/Mensagem")), "Boom! The time is up.");
  auto* burst = h.findAny("Canvas/Explosao")->get<eng::ui::ParticleBurst>();
  EXPECT_GT(burst->aliveCount(), 0) << "the explosion plays when shown";
  // The result follows the explosion clip by about half a second: 0.4 s after the clip there is no
  // panel yet, and 0.2 s later there is one.
  h.advance(length("explosao") + 0.4);
  EXPECT_EQ(resultPanels(), 0);
  h.advance(0.2);
  EXPECT_EQ(resultPanels(), 1);
  expectEnd(0, 14, false);
  EXPECT_EQ(burst->aliveCount(), 0) << "and is over";
}

TEST_F(Bomb, FeedbackPausesTheClockAndARightPairDisappears) {
  start();
  h.advance(5);
  const std::string before = clock();
  // Kept from before the drop, to show that the verdict recolours the ending.
  const eng::Color cor = ending(2).get<eng::ui::Panel>()->color;
  match(2, 2);
  EXPECT_EQ(jogo().respostasJulgadas(), 1);
  EXPECT_NE(ending(2).get<eng::ui::Panel>()->color, cor) << "the verdict shows in its colour";
  // Just before the feedback ends the clock still reads as it did and the piece is still there;
  // 0.2 s later the pair is gone and the game takes answers again.
  h.advance(feedback(true) - 0.1);
  EXPECT_EQ(clock(), before) << "no second counted during the feedback";
  EXPECT_TRUE(piece(2).activeSelf());
  h.advance(0.2);
  EXPECT_FALSE(piece(2).activeSelf());
  EXPECT_FALSE(ending(2).activeSelf());
  EXPECT_TRUE(jogo().aceitaResposta());
  EXPECT_EQ(jogo().contaAcerto, 1);
}

TEST_F(Bomb, APieceDroppedAwayFromEveryEndingSpringsBackUnjudged) {
  start();
  ASSERT_TRUE(waitForAnswer());
  const eng::Vec3 at = piece(0).position();
  drag(piece(0), {640, 30});
  EXPECT_EQ(jogo().respostasJulgadas(), 0);
  EXPECT_NEAR(piece(0).position().x, at.x, 0.5f);
  EXPECT_NEAR(piece(0).position().y, at.y, 0.5f);
  EXPECT_EQ(jogo().contaErro, 0);
}

TEST_F(Bomb, ThreeWrongPairsDoNotExplodeTheFourthDoes) {
  start();
  const eng::Color cor = ending(1).get<eng::ui::Panel>()->color;
  for (int i = 0; i < 3; ++i) match(0, 1);
  // Waits out the third verdict's feedback; before that the ending could still be in the verdict's
  // colour, and the comparison below would fail.
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(shown("Canvas/bomba"));
  EXPECT_EQ(ending(1).get<eng::ui::Panel>()->color, cor) << "its own colour again";
  match(0, 1);
  EXPECT_EQ(jogo().contaErro, 4);
  h.advance(feedback(false) + 0.1);
  EXPECT_FALSE(shown("Canvas/bomba"));
  expectEnd(0, 14, false);
}

TEST_F(Bomb, TheSixthPairAtTheLastSecondDefusesAndTheClockNeverExplodesAfter) {
  start();
  for (int i = 0; i < 5; ++i) match(i, i);
  ASSERT_TRUE(waitForAnswer());
  // Holds the last pair back until one second is left, so that a clock still running after the
  // sixth pair would explode within the long wait below.
  h.runUntil([&] { return jogo().segundos == 1; }, 60);
  match(5, 5);
  EXPECT_EQ(jogo().respostasJulgadas(), 6);
  h.advance(30);  // the time would have run out long ago
  EXPECT_TRUE(shown("Canvas/bomba"));
  EXPECT_EQ(eng::ui::labelText(*h.findAny("Canvas/Mensagem")), "Defused! Well done.");
  EXPECT_FALSE(h.findAny("Canvas/Explosao")->activeSelf());
  expectEnd(10, 14, false);
}

TEST_F(Bomb, EveryPairPlaysByTheClickToCarryWay) {
  start();
  auto* ui = h.engine().system<eng::ui::UiSystem>();
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(eng::ui::click(h.engine(), piece(i))) << "a click picks the piece up";
    h.step();
    ASSERT_TRUE(eng::ui::click(h.engine(), ending(i))) << "a click on the ending puts it down";
    // After the second click the piece still travels to the ending, so the pair can be judged only
    // when the carry has stopped and a few frames have passed.
    ASSERT_TRUE(h.runUntil([&] { return !ui->carryMoving(); }, 2));
    h.step(3);
    ASSERT_EQ(jogo().respostasJulgadas(), i + 1) << "pair " << i;
  }
  expectEnd(10, 14, false);
}

}  // namespace
