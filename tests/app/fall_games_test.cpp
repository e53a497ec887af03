// The falling, floating and balloon games and the two-sentence listening game on their real
// scenes, answered through the real input path, with the engine clock stepped by 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "app.h"
#include "audio/audio_system.h"
#include "data/file_factory.h"
#include "course/score.h"
#include "exercises/fall/balao.h"
#include "exercises/fall/duas_frases.h"
#include "exercises/fall/forca.h"
#include "exercises/fall/nuvens.h"
#include "exercises/fall/palavras_flutuantes.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "support/spoiled_scene.h"
#include "support/temp_assets.h"
#include "platform/input.h"
#include "ui/ui.h"
#include "ui/ui_system.h"

namespace {

using lumira::Estaticos;
using lumira::Resposta;
using lumira::Resultado;

// Shared fixture of the game tests: open a scene, then answer its turns. Progress is read from the
// exercise's own counters (answers judged, steps taken) instead of fixed waits, so one answer
// routine serves single clicks, drags and sentences built word by word.
class FallGames : public lumira::test::ExercisePlay {
 protected:
  // The defaults make a practice run. FallPoints opens even Game18 and Game20 with them, so the
  // points of those games are shown but must not be stored.
  void open(const std::string& scene, int lesson = 8, int task = 2,
            Resultado::Destino d = Resultado::Destino::Pratica) {
    openScene(scene, lesson, task, d);
  }
  // Searches the current scene at each call, so a test that opens its scene a second time gets the
  // new controller and not one from the scene before.
  template <class T>
  T* controller() {
    return h.engine().scene().findFirst<T>();
  }
  // Drags piece to a window point with the pointer, in a few steps; at: where to press it.
  void dragTo(eng::GameObject& piece, eng::Vec2 to, std::optional<eng::Vec2> at = {}) {
    // The press point matters where a piece names its own place to be gripped; without one the
    // pointer goes down on the piece's centre.
    pointerDrag(at.value_or(eng::ui::screenCenter(piece)), to);
    h.step();
  }
  // Gives the turn's right or a wrong answer as a student would: a click on its control, or
  // a drag of its piece onto its target; an answer of several steps (words, then Check)
  // step by step until it is judged.
  void answer(bool right) {
    // Remembered before the first step: the answer counts as judged once the counter differs from
    // this, whichever turn the game is in.
    const int julgadas = exercise()->respostasJulgadas();
    auto julgada = [&] { return exercise()->respostasJulgadas() != julgadas; };
    // Each pass makes one step. A Game18 turn takes six, five words and then Check; the cap of 30
    // keeps a turn that is never judged from looping for ever, and the check after the loop then
    // reports it.
    for (int passo = 0; passo < 30 && !julgada(); ++passo) {
      // The end of the game is one of the awaited states so that a script with more answers than
      // the game has turns fails at once below, not after the full 30 s.
      ASSERT_TRUE(h.runUntil(
          [&] { return julgada() || exercise()->aceitaResposta() || exercise()->encerrado(); }, 30))
          << "the turn never took an answer";
      if (julgada()) break;  // after its last step, once a closing pause was over
      ASSERT_FALSE(exercise()->encerrado()) << "the game ended early";
      // Asked anew at each step, because the right next piece depends on the words or letters
      // already given.
      const Resposta r = pick(right);
      ASSERT_TRUE(r.controle);
      const int passos = exercise()->passosDados();
      // An answer with a target is a piece to drag onto it; one without is a control to click.
      if (r.alvo)
        dragTo(*r.controle, eng::ui::screenCenter(*r.alvo), r.de);
      else
        ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle)) << r.controle->path();
      // Either counter may move: the last step of an answer gets it judged, an earlier one only
      // adds to the steps. If neither moves within 5 s the input was not taken, and repeating it
      // would hide that.
      ASSERT_TRUE(h.runUntil(
          [&] {
            return exercise()->respostasJulgadas() != julgadas ||
                   exercise()->passosDados() != passos;
          },
          5))
          << "nothing came of the answer given in " << exercise()->turno();
    }
    EXPECT_NE(exercise()->respostasJulgadas(), julgadas) << "the answer was never judged";
  }
  // One character is one whole turn, however many steps it takes; whatever is not 'R' is played as
  // wrong.
  void play(const std::string& jogada) {
    for (size_t i = 0; i < jogada.size(); ++i) {
      SCOPED_TRACE("answer " + std::to_string(i + 1));
      answer(jogada[i] == 'R');
      // A failed ASSERT inside answer() leaves only answer(), so the loop has to stop itself or it
      // would play on in a broken game.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
  // The path must exist in the scene, since the object found is dereferenced without a check.
  bool interactable(const char* path) { return eng::ui::isInteractable(*h.findAny(path)); }
};

// A game played as a string of answers ('R' right, 'W' wrong) ends with its last answer,
// with those points shown once, and a practice result is not stored.
struct Partida {
  // Also the first half of the generated test name, so it may hold only letters, digits and
  // underscores.
  const char* cena;
  // One letter a turn, up to the turn that ends the game. It completes the test name, so a scene
  // may not have the same string twice.
  const char* respostas;
  // The expected points, after the division has dropped its fraction.
  int pontos;
};

// Joins the playing helpers with a table row as parameter; each row becomes a test with a freshly
// opened scene.
class FallPoints : public FallGames, public ::testing::WithParamInterface<Partida> {};

TEST_P(FallPoints, EndWithTheLastAnswerAndReportOnce) {
  const Partida& p = GetParam();
  open(p.cena);
  play(p.respostas);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(h.runUntil([&] { return exercise()->encerrado(); }, 10)) << "the game did not end";
  // Three more seconds give the result panel time to appear, and a second report time to show up
  // in the panel count below.
  h.advance(3);
  EXPECT_EQ(Estaticos::PontosAtual, p.pontos);
  EXPECT_EQ(shownPoints(), std::to_string(p.pontos));
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_EQ(stored(18), 0) << "a practice result is not stored";
  // This is the entry that the course run of Game20 fills with 10, so a practice run writing to it
  // would be noticed.
  EXPECT_EQ(stored(20), 0) << "a practice result is not stored";
}

// Points are cut, not rounded: 7 right of 8 give 70 ÷ 8 = 8.75, shown as 8, and 5 right of 6 give
// 50 ÷ 6 = 8.33, also 8. Rows that stop short, such as WWWW, check the early end too: a further
// letter would fail with "the game ended early".
INSTANTIATE_TEST_SUITE_P(
    EveryGame, FallPoints,
    ::testing::Values(
        // Script: right × 10 ÷ 8; the fourth wrong ends it at once.
        Partida{"Practice_Listening", "RRRRRRRR", 10}, Partida{"Practice_Listening", "RRRRRRRW", 8},
        Partida{"Practice_Listening", "WRRRRRRW", 7}, Partida{"Practice_Listening", "RRWRWRWR", 6},
        Partida{"Practice_Listening", "RRRRWRWR", 7}, Partida{"Practice_Listening", "WWWW", 0},
        Partida{"Practice_Listening", "RRRWWWW", 3}, Partida{"Practice_Listening", "RWRWRWW", 3},
        // principal20: right answers; the fourth wrong ends it at once.
        Partida{"Game20", "RRRRRRRRRR", 10}, Partida{"Game20", "RRRWRRWRRW", 7},
        Partida{"Game20", "WWWW", 0},
        // Game16: right sentences, but 7 right and 3 wrong give 6; the third wrong ends it.
        Partida{"Game18", "RRRRRRRRRR", 10}, Partida{"Game18", "RRRRRRRWWW", 6},
        Partida{"Game18", "RWRWRRRRRW", 6}, Partida{"Game18", "RRRRRRRRRW", 9},
        Partida{"Game18", "RRWRRWRW", 5}, Partida{"Game18", "WWW", 0},
        // Hangman: a turn is a word; the third lost turn ends it with the turns won, eight
        // turns give 10 − lost.
        Partida{"Jogo_Forca", "RRRRRRRR", 10}, Partida{"Jogo_Forca", "RRRRRRWW", 8},
        Partida{"Jogo_Forca", "WWW", 0}, Partida{"Jogo_Forca", "RRRRRWWW", 5},
        Partida{"Jogo_Forca", "RWRRRRRW", 8},
        // Clouds: right × 10 ÷ 6; the fourth error ends it at once.
        Partida{"Practice_Wishes", "RRRRRR", 10}, Partida{"Practice_Wishes", "RRRRRW", 8},
        Partida{"Practice_Wishes", "RWWWW", 1}, Partida{"Practice_Wishes", "RRRWRW", 6},
        Partida{"Practice_Wishes", "WWWW", 0}),
    [](const auto& info) { return std::string(info.param.cena) + "_" + info.param.respostas; });

// --- Script: listen and choose between two sentences ---

class Listening : public FallGames {
 protected:
  void SetUp() override { open("Practice_Listening"); }
  lumira::Script* script() { return controller<lumira::Script>(); }
  // Two lookups: idex is the turn, and sortRodada gives the recording drawn for it. With 5 as the
  // second entry of sortRodada, turn index 1 plays Audios[5]. Only usable while idex points at a
  // turn of the draw.
  std::string recording() {
    return script()->Audios[size_t(script()->sortRodada[size_t(script()->idex)])].name;
  }
  // True only if all three buttons are off. Its opposite would already hold with a single button
  // on, so the tests check an unlocked state button by button.
  bool locked() {
    return !interactable("Canvas/Quadro/BtnTxtA") && !interactable("Canvas/Quadro/BtnTxtB") &&
           !interactable("Canvas/Quadro/BtnAudio");
  }
};

TEST_F(Listening, TheRecordingLocksTheButtonsForExactlyItsLength) {
  const double len = length(recording());
  // Guards the rest of the test: with a length near zero the waits below would run to the end of
  // the clip or beyond, and prove nothing about the lock.
  ASSERT_GT(len, 0.5) << recording() << " is missing or silent";
  EXPECT_TRUE(locked()) << "locked while the first recording plays";
  // The two waits bracket the end of the clip: 0.05 s before it the buttons are still locked, 0.05
  // s after it they work. At 1/60 s a frame that leaves three frames on either side.
  h.advance(len - 0.05);
  EXPECT_TRUE(locked());
  h.advance(0.1);
  EXPECT_TRUE(interactable("Canvas/Quadro/BtnTxtA"));
  EXPECT_TRUE(interactable("Canvas/Quadro/BtnTxtB"));
  EXPECT_TRUE(interactable("Canvas/Quadro/BtnAudio"));
}

TEST_F(Listening, TwoReplaysThenTheReplayButtonStaysLockedUntilTheNextTurn) {
  const std::string clip = recording();
  for (int replay = 0; replay < 2; ++replay) {
    ASSERT_TRUE(waitForTurn());
    EXPECT_TRUE(interactable("Canvas/Quadro/BtnAudio")) << "replay " << replay + 1;
    // A real click and not a direct call, so that the button's own lock takes part.
    ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Canvas/Quadro/BtnAudio")));
    h.step();
    EXPECT_TRUE(locked()) << "a replay locks the answers and itself";
  }
  ASSERT_TRUE(waitForTurn());
  // The count after the turn's automatic playing and the two replays; at 3 the answers open again
  // but the replay button does not.
  EXPECT_EQ(script()->vezes, 3);
  EXPECT_FALSE(interactable("Canvas/Quadro/BtnAudio")) << "a third replay is impossible";
  EXPECT_TRUE(interactable("Canvas/Quadro/BtnTxtA"));
  // Empties the list of the replays made so far, so that a sound found below can only come from
  // the direct call.
  audio()->clearPlayed();
  script()->ChamaTocaSom();  // even called directly
  h.step();
  EXPECT_TRUE(audio()->playedClips().empty());
  answer(true);
  h.step();
  // The new turn starts again from zero, although its recording is already playing.
  EXPECT_EQ(script()->vezes, 0);
  ASSERT_TRUE(waitForTurn());
  EXPECT_TRUE(interactable("Canvas/Quadro/BtnAudio")) << "the next turn may replay again";
}

TEST_F(Listening, AnAnswerPlaysItsChimeAndTheNextRecordingAtOnce) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    ASSERT_TRUE(waitForTurn());
    audio()->clearPlayed();
    answer(right);
    // Read after the answer, when the game has already moved on, so this is the next turn's
    // recording. The list compared below is exact: chime first, recording second, nothing else.
    const std::string next = recording();
    EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{right ? "acerto" : "erro", next}));
    EXPECT_TRUE(locked()) << "the next recording plays";
  }
}

TEST_F(Listening, TheRightSentenceIsJudgedByItsTextOnEitherButton) {
  for (int turn = 0; turn < 4; ++turn) {
    ASSERT_TRUE(waitForTurn());
    const auto& frases = script()->frasesDoTurno();
    const auto& par = script()->alternativas[size_t(script()->sortRodada[size_t(turn)])];
    // The pair may stand either way round, but both of its sentences must be there; comparing
    // against both orders rules out one sentence shown twice.
    EXPECT_TRUE((frases[0] == par.A && frases[1] == par.B) ||
                (frases[0] == par.B && frases[1] == par.A));
    EXPECT_EQ(eng::ui::labelText(*h.findAny("Canvas/Quadro/BtnTxtA/Label")), frases[0]);
    const std::string& certa = script()->corretas[size_t(script()->sortRodada[size_t(turn)])];
    // 0 is button A and 1 is button B. The side is worked out from the sentence shown, so the test
    // holds however the pair was dealt.
    const int id = frases[0] == certa ? 0 : 1;
    // Calls the handler directly with the button's number, without waiting for the recording to
    // end.
    h.call("Controle", "Script", "Checa", eng::EventArg::ofInt(id));
    // Rises by one each turn only if every choice so far was judged right, so after four turns it
    // must be 4.
    EXPECT_EQ(script()->acertos, turn + 1);
  }
}

// --- principal20: floating word drop ---

class FloatingWords : public FallGames {
 protected:
  // Opened as a course scene, unlike the default, so that the points of a finished game are
  // stored.
  void SetUp() override { open("Game20", 10, 2, Resultado::Destino::Curso); }
  lumira::principal20* game() { return controller<lumira::principal20>(); }
  eng::GameObject* blank() { return h.findAny("Canvas/Espaco"); }
  // Makes the drag and returns without waiting for the judgement to finish, unlike answer(). The
  // tests need this to look at the feedback while it is still running.
  void drop(bool right) {
    ASSERT_TRUE(waitForTurn());
    ASSERT_FALSE(exercise()->encerrado());
    const Resposta r = pick(right);
    ASSERT_TRUE(r.controle && r.alvo);
    dragTo(*r.controle, eng::ui::screenCenter(*r.alvo), r.de);
  }
  // In button order, which matters: the test of the dealt words expects the right word on the
  // first button.
  std::vector<std::string> words() {
    std::vector<std::string> out;
    for (auto& b : game()->Botoes) out.push_back(b->palavra());
    return out;
  }
};

TEST_F(FloatingWords, ARightWordCompletesTheSentenceAndPlaysItsRecording) {
  ASSERT_TRUE(waitForTurn());
  // The sentence drawn for the first turn, counted from 0. The recordings count from 1, so item 3
  // plays Game20-ex4.
  const int item = game()->sortRodada[0];
  audio()->clearPlayed();
  drop(true);
  EXPECT_EQ(game()->acertos, 1);
  EXPECT_EQ(eng::ui::labelText(*h.findAny("Canvas/Espaco/Frase")),
            game()->frasesCorretas[size_t(item)]);
  const std::string clip = "Game20-ex" + std::to_string(item + 1);
  // The exact list also says that a right word plays no separate chime here, only its sentence.
  EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{clip});
  EXPECT_TRUE(h.findAny("Canvas/Bloqueio")->activeSelf()) << "blocked while it plays";
  // Stops just short of the recording's end, then passes it: the turn index may change only in
  // between, because the next sentence waits for the whole recording.
  h.advance(length(clip) - 0.1);
  EXPECT_EQ(game()->index, 0);
  h.advance(0.2);
  EXPECT_EQ(game()->index, 1);
  EXPECT_FALSE(h.findAny("Canvas/Bloqueio")->activeSelf());
  EXPECT_EQ(eng::ui::labelText(*h.findAny("Canvas/Espaco/Frase")),
            game()->frases[size_t(game()->sortRodada[1])]);
}

TEST_F(FloatingWords, AWrongWordPlaysTheErrorAndUsesUpTheTurnAfterHalfASecond) {
  audio()->clearPlayed();
  drop(false);
  EXPECT_EQ(game()->erros, 1);
  EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{"erro"});
  // Together with the next wait this brackets the half second: no new turn after 0.45 s, the new
  // one after 0.55 s.
  h.advance(0.45);
  EXPECT_EQ(game()->index, 0);
  h.advance(0.1);
  EXPECT_EQ(game()->index, 1) << "the next sentence follows";
}

TEST_F(FloatingWords, AWordReleasedAwayFromTheBlankGoesBackAndDriftsAgain) {
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(false);
  lumira::Apoio20& b = *r.controle->get<lumira::Apoio20>();
  dragTo(b.object(), {640, 400}, r.de);  // well above the blank
  // The place the word was picked up from, noted by the game for the way back. The check against
  // zero makes sure that it was set at all.
  const eng::Vec3 start = b.posIncial;
  EXPECT_NE(start, (eng::Vec3{0, 0, 0}));
  // A release away from the blank is no answer: nothing is judged, neither count moves and the
  // turn stays open.
  EXPECT_EQ(game()->respostasJulgadas(), 0);
  EXPECT_EQ(game()->erros + game()->acertos, 0);
  EXPECT_TRUE(b.podAnima);
  const eng::Vec3 back = b.object().position();
  EXPECT_NEAR(back.x, start.x, 40);  // one frame of drifting since
  EXPECT_NEAR(back.y, start.y, 40);
  // After two seconds of drifting the word must have moved more than one unit in all, both axes
  // added, so a word merely left standing fails.
  h.advance(2);
  EXPECT_GT(std::abs(b.object().position().x - back.x) + std::abs(b.object().position().y - back.y),
            1.f)
      << "it drifts again";
}

TEST_F(FloatingWords, WordsDriftInsideTheirAreaAndTheDroppedOneWaitsForTheFeedback) {
  eng::GameObject* area = h.findAny("Canvas/AreaDeDeriva");
  const auto caixa = eng::ui::rectOnScreen(*area);
  ASSERT_TRUE(caixa);
  // Thirty samples half a second apart cover 15 s of drifting. Only the centres are held to the
  // area, with one unit of tolerance; a word's edges may reach past it.
  for (int i = 0; i < 30; ++i) {
    h.advance(0.5);
    for (auto& b : game()->Botoes) {
      const eng::Vec2 c = eng::ui::screenCenter(b->object());
      EXPECT_GE(c.x, caixa->min.x - 1);
      EXPECT_LE(c.x, caixa->max.x + 1);
      EXPECT_GE(c.y, caixa->min.y - 1);
      EXPECT_LE(c.y, caixa->max.y + 1);
    }
  }
  // Picked before drop() picks for itself, to keep hold of the piece whose position is compared
  // afterwards.
  const Resposta r = pick(true);
  drop(true);
  const eng::Vec3 parado = r.controle->position();
  h.advance(1);
  EXPECT_EQ(r.controle->position(), parado) << "still while its recording plays";
}

TEST_F(FloatingWords, FourDifferentWrongWordsNeverTheLastWordNorWordZeroAtFirst) {
  // Index of the last word. It may turn up as the right answer but not among the wrong ones, which
  // the loop checks in all ten turns.
  const int ultimo = int(game()->alternativas.size()) - 1;
  for (int turn = 0; turn < 10; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn + 1));
    ASSERT_TRUE(waitForTurn());
    const std::vector<std::string> w = words();
    const int certo = game()->sortRodada[size_t(turn)];
    EXPECT_EQ(w[0], game()->corretas[size_t(certo)]);
    std::set<std::string> distintas(w.begin(), w.end());
    // Five different texts on five buttons: no wrong word is dealt twice and none equals the right
    // one.
    EXPECT_EQ(distintas.size(), 5u);
    for (int k : game()->sortaeados) {
      EXPECT_NE(k, ultimo);
      EXPECT_NE(k, certo);
      // Only the first turn is checked for this, as later turns may deal word zero.
      if (turn == 0) {
        EXPECT_NE(k, 0) << "the slots start as zeros";
      }
    }
    // A right drop each time, since a fourth wrong one would end the game before all ten turns
    // were seen.
    drop(true);
  }
}

TEST_F(FloatingWords, TheCourseStoresTheRightAnswersAndTheFourthWrongEndsAtOnce) {
  // The full game comes first on purpose: the second, with 4 right and 4 wrong, then has a stored
  // 10 that it must not lower.
  for (const char* jogada : {"RRRRRRRRRR", "RRWRWRWW"}) {
    SCOPED_TRACE(jogada);
    // A new game for each string. For the first one this replaces the scene opened by SetUp.
    open("Game20", 10, 2, Resultado::Destino::Curso);
    for (const char* c = jogada; *c; ++c) {
      drop(*c == 'R');
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(h.runUntil([&] { return exercise()->encerrado(); }, 10))
        << "right " << game()->acertos << ", wrong " << game()->erros << ", turn " << game()->index;
    h.advance(2);
    const int pontos = std::string(jogada) == "RRRRRRRRRR" ? 10 : 4;
    EXPECT_EQ(Estaticos::PontosAtual, pontos);
    EXPECT_EQ(shownPoints(), std::to_string(pontos));
    EXPECT_EQ(resultPanels(), 1);
  }
  // The second run showed 4 points, yet the entry still holds the first run's 10.
  EXPECT_EQ(stored(20), 10) << "the best of the two";
}

TEST_F(FloatingWords, TheClickAndKeyboardWayDropsAWordToo) {
  ASSERT_TRUE(waitForTurn());
  auto* ui = h.engine().system<eng::ui::UiSystem>();
  const Resposta r = pick(true);
  // Needs the piece to name its press point, as it is dereferenced unchecked. A drifting word is
  // clicked where pick() found it, so no time may pass between the two.
  ui->click(*r.de);  // picks it up
  // One frame between the clicks, so that the word is already being carried when the second click
  // puts it down.
  h.step();
  ui->click(eng::ui::screenCenter(*blank()));  // and puts it down there
  ASSERT_TRUE(h.runUntil([&] { return game()->respostasJulgadas() == 1; }, 2));
  EXPECT_EQ(game()->acertos, 1);
}

// --- Game16: balloon sentence builder ---

class Balloon : public FallGames {
 protected:
  void SetUp() override { open("Game18", 8, 2, Resultado::Destino::Curso); }
  lumira::Game16* game() { return controller<lumira::Game16>(); }
  eng::GameObject* check() { return h.findAny("btTestaAcerto"); }
  eng::GameObject* balloon() { return h.findAny("Balao"); }
  // Drops the visible turn's piece showing word onto the balloon (the pointer's way).
  void place(const std::string& word) {
    // Finds the piece by the text it shows. Answers without a target are skipped, being controls
    // to click and not pieces to drag. If two pieces show the same word, the first is taken.
    for (const Resposta& r : game()->respostas())
      if (eng::ui::labelText(*r.controle) == word && r.alvo) {
        dragTo(*r.controle, eng::ui::screenCenter(*r.alvo), r.de);
        h.step(3);
        return;
      }
    // Does not stop the caller, which has to look at HasFailure itself if it cannot go on without
    // the piece.
    ADD_FAILURE() << "no piece " << word;
  }
  // The words in sentence order. The expected text ends in a space, like the balloon's own text,
  // which gets one after each word; that last character is dropped before splitting. A turn must
  // be on, because pop_back on an empty string is undefined.
  std::vector<std::string> expectedWords() {
    std::string e = game()->esperado();
    e.pop_back();
    std::vector<std::string> out;
    std::istringstream in(e);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
};

TEST_F(Balloon, FiveWordsInOrderMakeTheSentenceAndOnlyThenCheckIsOffered) {
  ASSERT_TRUE(waitForTurn());
  const auto words = expectedWords();
  ASSERT_EQ(words.size(), 5u);
  for (size_t i = 0; i < words.size(); ++i) {
    // Checked before each of the five words, so Check must be off with 0, 1, 2, 3 and 4 words in
    // the balloon.
    EXPECT_FALSE(eng::ui::isInteractable(*check())) << "after " << i << " words";
    place(words[i]);
    if (HasFailure()) return;
  }
  EXPECT_EQ(game()->balao(), game()->esperado());
  EXPECT_EQ(game()->preenchidos, 5);
  EXPECT_TRUE(eng::ui::isInteractable(*check()));
  int n = 0;
  // The active exercise names the turn's recording: its name is two characters and then a number,
  // so one ending in 7 after them gives Game18-ex7.
  for (const auto& t : game()->exercicios)
    if (t->activeSelf()) n = std::stoi(t->name().substr(2));
  const std::string clip = "Game18-ex" + std::to_string(n);
  audio()->clearPlayed();
  ASSERT_TRUE(eng::ui::click(h.engine(), *check()));
  h.step();
  EXPECT_EQ(game()->respostasJulgadas(), 1);
  EXPECT_FALSE(eng::ui::isInteractable(*check()));
  EXPECT_TRUE(h.findAny("Canvas/fundoEspera")->activeSelf()) << "no drop during the feedback";
  // The turn's recording, then the right chime and 2 s: then the next turn.
  h.advance(length(clip) + 1.9);
  // The answer is judged at the click, but acertos rises only when the feedback is over. A test
  // that reads it right after Check still sees the old value.
  EXPECT_EQ(game()->acertos, 0);
  h.advance(0.2);
  EXPECT_EQ(game()->acertos, 1);
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{clip, "acerto"}));
  EXPECT_FALSE(h.findAny("Canvas/fundoEspera")->activeSelf());
  EXPECT_EQ(game()->balao(), "") << "the next turn's balloon";
}

TEST_F(Balloon, AWrongOrderIsJudgedWrongAndClearedAndClearBringsThePiecesBack) {
  ASSERT_TRUE(waitForTurn());
  auto words = expectedWords();
  // Two words the wrong way round, to show that the balloon takes them in the order dropped,
  // whether right or not.
  place(words[1]);
  place(words[0]);
  EXPECT_EQ(game()->balao(), words[1] + " " + words[0] + " ");
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BtnClear")));
  h.step();
  EXPECT_EQ(game()->balao(), "");
  EXPECT_EQ(game()->preenchidos, 0);
  int shown = 0;
  // Counts the visible pieces; cleared ones must be back on screen, not merely forgotten by the
  // balloon.
  for (const Resposta& r : game()->respostas()) shown += eng::ui::isVisible(*r.controle);
  EXPECT_EQ(shown, 5) << "every piece is back";
  // Swaps the last two words, so the sentence has all its five words and only their order is
  // wrong.
  std::swap(words[3], words[4]);
  for (const auto& w : words) place(w);
  audio()->clearPlayed();
  ASSERT_TRUE(eng::ui::click(h.engine(), *check()));
  // A wrong sentence has a shorter feedback than a right one: the turn is used up as soon as the
  // error sound has ended.
  h.advance(length("erro") + 0.1);
  EXPECT_EQ(game()->erros, 1);
  EXPECT_EQ(game()->rodadas, 1) << "a wrong sentence uses up the turn";
  EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{"erro"});
}

TEST_F(Balloon, APieceReleasedAwayFromTheBalloonSpringsBackAndAddsNothing) {
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(true);
  const eng::Vec3 start = r.controle->position();
  dragTo(*r.controle, {640, 650}, r.de);
  h.step(3);
  EXPECT_EQ(game()->balao(), "");
  EXPECT_TRUE(eng::ui::isVisible(*r.controle));
  // Exactly the starting place, with no tolerance: a small offset would add up over repeated
  // tries.
  EXPECT_EQ(r.controle->position(), start);
}

TEST_F(Balloon, TheClickAndKeyboardWayPlacesAWordToo) {
  ASSERT_TRUE(waitForTurn());
  auto* ui = h.engine().system<eng::ui::UiSystem>();
  const Resposta r = pick(true);
  // At once, before the pieces take their start places (0.2 s): a drag begun that early
  // still springs back to where it was picked up.
  ui->click(r.de.value_or(eng::ui::screenCenter(*r.controle)));  // picks it up
  h.step();
  ui->click(eng::ui::screenCenter(*r.alvo));  // and puts it down there
  // Waits for the word to be counted, as the drop may take some frames to arrive. The right first
  // step is the sentence's first word, which the next line expects alone in the balloon.
  ASSERT_TRUE(h.runUntil([&] { return game()->preenchidos == 1; }, 2));
  EXPECT_EQ(game()->balao(), expectedWords()[0] + " ");
}

// --- Hangman ---

class Hangman : public FallGames {
 protected:
  void SetUp() override { open("Jogo_Forca"); }
  lumira::ScriptPrincipal_Hangman* game() { return controller<lumira::ScriptPrincipal_Hangman>(); }
  eng::Input& input() { return *h.engine().service<eng::Input>(); }
  // Down and up each get a frame of their own, so that the game sees a full key press and the next
  // one starts from a released key.
  void type(const std::string& k) {
    input().keyDown(k);
    h.step();
    input().keyUp(k);
    h.step();
  }
  // The buttons are numbered 0 to 25 for A to Z, and 26 is the hyphen: 'F' is Letra5. Only
  // capitals give a valid number.
  void letter(char c) {
    const int i = c == '-' ? 26 : c - 'A';
    ASSERT_TRUE(
        eng::ui::click(h.engine(), h.findAny("Canvas/Quadro/Letras/Letra" + std::to_string(i))
                                       ->get<eng::ui::Button>()
                                       ->object()));
    h.step();
  }
  std::string field(int k) {
    return eng::ui::labelText(*game()->txtCampos_GO[size_t(k)]->objectPtr());
  }
  bool shown(int k) { return game()->txtCampos_GO[size_t(k)]->object().activeSelf(); }
};

TEST_F(Hangman, RushOffSitsInFieldsZeroToThreeAndThirteenToFifteenAndFRevealsBoth) {
  // The words come in the order of the scene, not drawn, so the hangman tests can count on "rush
  // off" first and "do over" second.
  ASSERT_EQ(game()->palavraAtual, "rush off");
  for (int k = 0; k < 24; ++k)
    EXPECT_EQ(shown(k), (k <= 3) || (k >= 13 && k <= 15)) << "field " << k;
  EXPECT_EQ(field(0), "_");
  letter('F');
  EXPECT_EQ(field(14), "F");
  EXPECT_EQ(field(15), "F");
  EXPECT_EQ(game()->acertosRodada, 2) << "both F count";
  EXPECT_EQ(eng::ui::labelText(*game()->Dica->objectPtr()),
            "I GOT UP LATE THIS MORNING. SO, I NEEDED TO *** TO SCHOOL.");
  // With F already given, these five letters complete the phrase; the last one wins the turn and
  // the gap in the hint is filled at once.
  for (char c : std::string("RUSHO")) letter(c);
  EXPECT_EQ(eng::ui::labelText(*game()->Dica->objectPtr()),
            "I GOT UP LATE THIS MORNING. SO, I NEEDED TO RUSH OFF TO SCHOOL.");
  EXPECT_FALSE(game()->podeJogar) << "the turn is being closed";
}

TEST_F(Hangman, AWonTurnShowsThePhraseInEveryGapOfItsHint) {
  // Changed before the first letter. The turn's hint is read again when the turn is won, so the
  // new text is the one completed, in capitals like the others.
  game()->dicas[0] = "If you *** now, you *** for good.";
  for (char c : std::string("RUSHOF")) letter(c);
  EXPECT_EQ(eng::ui::labelText(*game()->Dica->objectPtr()),
            "IF YOU RUSH OFF NOW, YOU RUSH OFF FOR GOOD.");
}

TEST_F(Hangman, AWonTurnChimesTwiceAndTheNextComesAfterTheChimeAndAThirdOfASecond) {
  audio()->clearPlayed();
  for (char c : std::string("RUSHOF")) letter(c);  // F wins the turn
  const auto clips = audio()->playedClips();
  // Counted instead of compared as a list, since only the chime matters here. Six right letters
  // give two chimes in all, so a single right letter does not play it.
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "acerto"), 2) << "on the win, and closing";
  // The next word is due about 0.33 s after the chime. This wait stops at 0.2 s, still on the old
  // word, and the next one reaches 0.4 s.
  h.advance(length("acerto") + 0.2);
  EXPECT_EQ(game()->palavraAtual, "rush off");
  EXPECT_FALSE(game()->podeJogar);
  h.advance(0.2);
  EXPECT_EQ(game()->palavraAtual, "do over");
  EXPECT_EQ(game()->acertos, 1);
  EXPECT_TRUE(game()->podeJogar);
}

TEST_F(Hangman, KeysTakeLettersOnceAndNotWhileTheTurnCloses) {
  type("f");
  EXPECT_EQ(game()->acertosRodada, 2);
  EXPECT_FALSE(eng::ui::isVisible(*h.findAny("Canvas/Quadro/Letras/Letra5"))) << "F's button hides";
  letter('Z');
  type("z");  // chosen with its button, then typed: ignored
  // Z was chosen twice, by button and by key, but costs one error: both ways share the same record
  // of used letters.
  EXPECT_EQ(game()->errosRodada, 1);
  type("1");  // not a letter of the alphabet
  EXPECT_EQ(game()->errosRodada, 1);
  // The remaining letters win the turn, which leaves it closing, the state the next key is meant
  // to hit.
  for (const char* k : {"r", "u", "s", "h", "o"}) type(k);
  EXPECT_FALSE(game()->podeJogar);
  type("q");  // while the won turn is being closed
  EXPECT_EQ(game()->errosRodada, 1);
  // The ignored key must not be recorded as used either. saiu holds letters by number, so Q is 16.
  EXPECT_EQ(std::count(game()->saiu.begin(), game()->saiu.end(), 'Q' - 'A'), 0);
}

TEST_F(Hangman, TheSeventhWrongLetterLosesTheTurnTheSixthDoesNot) {
  const std::string errados = "ZQXJKVW";  // none is in "rush off"
  // Six of the seven wrong letters; the last is kept back to show which one loses the turn.
  for (size_t i = 0; i < 6; ++i) letter(errados[i]);
  EXPECT_TRUE(game()->podeJogar);
  EXPECT_EQ(eng::ui::labelText(*game()->ContaErros->objectPtr()), "6 of 7 wrong letters");
  int partes = 0;
  // One part of the figure appears for each wrong letter, so the sum of the active ones must match
  // the count shown.
  for (auto& p : game()->PartesDaForca) partes += p->activeSelf();
  EXPECT_EQ(partes, 6);
  letter(errados[6]);
  EXPECT_FALSE(game()->podeJogar);
  // The error sound again, 1 s, then 0.3 s: the next turn.
  h.advance(length("erro") + 1.2);
  // The turn moves on in two stages: the counter goes up after the sound and 1 s, the word changes
  // 0.3 s later. At 1.2 s the counter is therefore already 1 while the old word still stands; at
  // 1.4 s both are new.
  EXPECT_EQ(game()->rodadaAtual, 1);
  EXPECT_EQ(game()->palavraAtual, "rush off");
  h.advance(0.2);
  EXPECT_EQ(game()->erros, 1);
  EXPECT_EQ(game()->palavraAtual, "do over");
  EXPECT_EQ(eng::ui::labelText(*game()->ContaErros->objectPtr()), "0 of 7 wrong letters");
}

TEST_F(Hangman, BackGoesToThePracticeRoom) {
  h.call("Controle", "ScriptPrincipal_Hangman", "clicouVoltar");
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "PracticeRoom"; }, 10));
}

// The content limits of the letter fields are scene-lint's, not found on screen: a phrase
// that breaks one could never be won.
nlohmann::json& hangman(nlohmann::json& cena) {
  // Returns a reference into the document, not a copy, so the table's edits change the very scene
  // that is then checked.
  for (auto& o : cena["objects"])
    if (o.value("name", "") == "Controle") return o["components"][0];
  throw std::runtime_error("no Controle");
}

// Takes one way of spoiling the hangman scene as its parameter; each test gets its own copy of the
// scene to spoil.
class HangmanLint : public ::testing::TestWithParam<lumira::test::Estrago> {
 protected:
  lumira::test::SpoiledScene cena{"Jogo_Forca"};
};

TEST_P(HangmanLint, ReportsThePhraseThatCouldNeverBeWon) {
  EXPECT_TRUE(cena.reports(GetParam(), "Controle", "ScriptPrincipal_Hangman"));
}

// The counterpart of the table: with nothing spoiled there are no problems. It may use this
// fixture only because it never calls GetParam, which has no value in a plain TEST_F.
TEST_F(HangmanLint, TheRealSceneIsClean) {
  EXPECT_EQ(cena.check(nullptr), std::vector<std::string>{});
}

// The limits follow from the 24 fields, 0 to 23. A second word starts at 13, so it has room for 11
// letters: the 12 of "underwhelmed" would end at field 24. A phrase without a space may use all
// 24. Each row spoils another entry, and the messages count from 1, so index 3 is reported as
// phrase 4.
INSTANTIATE_TEST_SUITE_P(
    EveryLimit, HangmanLint,
    ::testing::Values(
        lumira::test::Estrago{"two spaces",
                              [](auto& s) { hangman(s)["palavras"][0] = "rush off now"; },
                              "phrase 1 \"rush off now\" has more than one space"},
        lumira::test::Estrago{"a first word of 13 letters",
                              [](auto& s) { hangman(s)["palavras"][1] = "overcommitted up"; },
                              "phrase 2 \"overcommitted up\": its first word is over 12 letters"},
        lumira::test::Estrago{"a second word of 12 letters",
                              [](auto& s) { hangman(s)["palavras"][2] = "go underwhelmed"; },
                              "phrase 3 \"go underwhelmed\": its second word ends beyond field 23"},
        lumira::test::Estrago{
            "one word of 25 letters",
            [](auto& s) { hangman(s)["palavras"][3] = "abcdefghijklmnopqrstuvwxy"; },
            "phrase 4 \"abcdefghijklmnopqrstuvwxy\" is over 24 letters"},
        lumira::test::Estrago{"a letter no button offers",
                              [](auto& s) { hangman(s)["palavras"][4] = "give 2"; },
                              "phrase 5 \"give 2\" holds '2', which no button offers"},
        lumira::test::Estrago{"a hint without its gap",
                              [](auto& s) { hangman(s)["dicas"][5] = "I usually wake at seven."; },
                              "hint 6 has no \"***\" for the phrase"}),
    [](const auto& info) { return lumira::test::nomeDeTeste(info.param.como); });

// The second argument is a position in the phrase, the result its field. In "look after" the
// second word starts at position 5, so position 9 is its fifth letter: 13 + 4 = 17. In the last
// case position 24 is twelfth in the second word: 13 + 11 = 24, one past the last field, hence -1.
TEST(HangmanLayout, TheSecondWordStartsAtFieldThirteen) {
  using H = lumira::ScriptPrincipal_Hangman;
  EXPECT_EQ(H::campoDe("rush off", 0), 0);
  EXPECT_EQ(H::campoDe("rush off", 5), 13);
  EXPECT_EQ(H::campoDe("look after", 5), 13);
  EXPECT_EQ(H::campoDe("look after", 9), 17);
  EXPECT_EQ(H::campoDe("abcdefghijkl mnopqrstuvwxyz", 24), -1) << "beyond the 24th field";
}

// --- Falling clouds ---

class Clouds : public FallGames {
 protected:
  void SetUp() override { open("Practice_Wishes"); }
  lumira::Jogar_Game7_1* game() { return controller<lumira::Jogar_Game7_1>(); }
  float y(int i) { return game()->Nuvem[size_t(i)]->localPosition.y; }
  std::string tempo() { return eng::ui::labelText(*game()->TextTempo->objectPtr()); }
  // Calls the press handler directly, without going through the pointer. It therefore reaches the
  // game even while the clouds are dropping, which the test of ignored presses needs.
  void press(int i) {
    h.call("Controle", "Validar_Game7_1", "Clique", eng::EventArg::ofInt(i));
    h.step();
  }
};

TEST_F(Clouds, TheyDropToThreeHeightsAndThenShowTheAnswersWithTheRightOneTracked) {
  ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5));
  // Each cloud has its own drop from height 480, which leaves them at -16, -81 and -48.
  EXPECT_FLOAT_EQ(y(0), 480 - 496);
  EXPECT_FLOAT_EQ(y(1), 480 - 561);
  EXPECT_FLOAT_EQ(y(2), 480 - 528);
  const auto& pergunta = game()->Perguntas[size_t(game()->OrdemPerguntas[0])];
  // The right answer comes first in the question's list, but it may land on any cloud; NuvemCerta
  // says on which.
  const int certa = game()->NuvemCerta;
  EXPECT_EQ(eng::ui::labelText(*game()->TextRespostas[size_t(certa)]->objectPtr()),
            pergunta.Respostas[0]);
  EXPECT_EQ(eng::ui::labelText(*game()->TextPergunta->objectPtr()), pergunta.Situacao);
}

TEST_F(Clouds, APressWhileTheyDropIsIgnored) {
  h.step(10);
  // Makes sure that ten frames in, the clouds are still dropping; otherwise the press below would
  // be a valid answer and the test would check something else.
  ASSERT_FALSE(game()->aceitaResposta());
  press(0);
  EXPECT_EQ(game()->respostasJulgadas(), 0);
  EXPECT_EQ(game()->Level, 0);
}

TEST_F(Clouds, TheCountdownStartsTwoSecondsAfterTheAnswersAndTimesOutAtSeventeen) {
  ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5));
  EXPECT_EQ(tempo(), "");
  // All waits count from the moment answers are accepted. The countdown appears between 1.95 and
  // 2.05 s.
  h.advance(1.95);
  EXPECT_EQ(tempo(), "");
  h.advance(0.1);
  EXPECT_EQ(tempo(), "15");
  // Now at 7.05 s: 15 appeared at 2 s and loses one each second, so 10 has stood since 7 s.
  h.advance(5);
  EXPECT_EQ(tempo(), "10");
  audio()->clearPlayed();
  // Brings the total to 16.9 s, and the next wait to 17.1 s, so the time-out must fall between
  // them.
  h.advance(17 - 2.05 - 5 - 0.1);
  EXPECT_EQ(game()->Erros, 0);
  h.advance(0.2);
  EXPECT_EQ(game()->Erros, 1) << "a time-out is an error";
  EXPECT_EQ(game()->Level, 1);
  EXPECT_TRUE(audio()->playedClips().empty()) << "a time-out plays nothing";
}

TEST_F(Clouds, AnAnsweredQuestionsCountdownNeverRunsIntoTheNext) {
  ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5));
  // The 14 came at 3 s and 13 is due at 4 s. Answering halfway leaves a pending step that would
  // show up in the next question if the old countdown went on.
  h.advance(3.5);  // the countdown waits between two steps
  ASSERT_EQ(tempo(), "14");
  press(game()->NuvemCerta);
  EXPECT_EQ(game()->Pontuacao, 1);
  ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5));
  // Samples the first 1.9 s of the new question every tenth of a second, so even a number shown
  // briefly by the old countdown is caught.
  for (int i = 0; i < 19; ++i) {
    h.advance(0.1);
    EXPECT_EQ(tempo(), "") << "only the new countdown, which starts at 2 s";
  }
  h.advance(0.15);
  EXPECT_EQ(tempo(), "15");
  // Reaches 19.05 s of the new question, past its time-out at 17 s but long before the following
  // question could time out as well.
  h.advance(17);
  EXPECT_EQ(game()->Erros, 1) << "one time-out, from the new question's countdown alone";
}

// The clock is shown only while it counts: never an empty circle while the clouds drop, in
// a countdown's first 2 s or beside the next situation after a press or a time-out.
TEST_F(Clouds, TheClockShowsOnlyWhileItsCountdownCounts) {
  auto relogio = [&] { return eng::ui::isVisible(*game()->Relogio); };
  h.step();
  EXPECT_FALSE(relogio()) << "the clouds drop";
  ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5));
  h.advance(1.9);
  EXPECT_FALSE(relogio()) << "the countdown's first 2 s";
  h.advance(0.2);
  EXPECT_TRUE(relogio());
  EXPECT_EQ(tempo(), "15");
  h.advance(4);
  press(game()->NuvemCerta);
  EXPECT_FALSE(relogio()) << "answered: the next situation's clouds drop";
  ASSERT_TRUE(h.runUntil([&] { return relogio(); }, 5));
  EXPECT_EQ(tempo(), "15") << "back with the new countdown";
  // From 15 to the time-out takes 15 s, so 16 s are enough for one countdown and too short for
  // another.
  ASSERT_TRUE(h.runUntil([&] { return game()->Erros == 1; }, 16));
  h.step();
  EXPECT_FALSE(relogio()) << "timed out";
}

TEST_F(Clouds, ATimeOutOnTheSixthQuestionEndsTheGame) {
  // Five right answers use up all questions but the last, so the time-out falls on the sixth and
  // the points are known.
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5)) << "question " << k + 1;
    press(game()->NuvemCerta);
  }
  ASSERT_TRUE(h.runUntil([&] { return game()->aceitaResposta(); }, 5));
  EXPECT_EQ(game()->Level, 5);
  h.advance(16.9);
  EXPECT_FALSE(exercise()->encerrado()) << "its countdown still runs";
  h.advance(0.2);
  EXPECT_TRUE(exercise()->encerrado()) << "the time-out used up the last question";
  h.advance(3);
  // 50 ÷ 6 = 8.33, cut to 8; the time-out adds no point.
  EXPECT_EQ(Estaticos::PontosAtual, 8) << "5 × 10 ÷ 6";
  EXPECT_EQ(resultPanels(), 1);
}

// --- scene-lint on the floating word scene ---

// Problems scene-lint finds in Game20 after spoil changes the document or its controller's
// fields (the first component of the object "Script").
std::vector<std::string> lintGame20(
    const std::function<void(nlohmann::json&, nlohmann::json&)>& spoil) {
  namespace fs = std::filesystem;
  // No game is started here, so the component types have to be registered before the checker reads
  // a scene that uses them.
  lumira::registerComponents();
  // The spoiled scene is written into a temporary assets folder, with the templates and the theme
  // copied beside it, so the real assets stay as they are.
  test::TempAssets tmp;
  const fs::path from = lumira::test::assetsDir();
  fs::copy(from / "templates", tmp.assets() / "templates", fs::copy_options::recursive);
  fs::copy_file(from / "theme.json", tmp.assets() / "theme.json");
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(from / "scenes" / "Game20.json"));
  // Points into doc, so a change through it ends up in the file written below. It is valid only as
  // long as the objects are not moved, and the scene must hold an object "Script".
  nlohmann::json* ctl = nullptr;
  for (auto& o : doc["objects"])
    if (o["name"] == "Script") ctl = &o["components"][0];
  spoil(doc, *ctl);
  const fs::path file = tmp.assets() / "scenes" / "Game20.json";
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before the checker opens it.
  std::ofstream(file) << doc.dump(1);
  return eng::data::FileObjectFactory(tmp.assets()).checkFile(file);
}

TEST(FloatingWordsLint, ReportsWhatTheGameWouldTripOver) {
  using Json = nlohmann::json;
  // The common start of each message: file, object, component. The table holds only the rest.
  const std::string at = "assets/scenes/Game20.json: Script: component principal20: ";
  struct Caso {
    // Names the case in a failure message; it plays no part in the check.
    const char* how;
    // Gets the whole document first and the controller's fields second; most cases need only the
    // second, the untagged blank only the first.
    std::function<void(Json&, Json&)> spoil;
    std::string problem;
  };
  const Caso casos[] = {
      {"a sentence short", [](Json&, Json& c) { c["frases"].erase(9); },
       "the scene gives 9 sentences with their words and recordings; the game plays 10"},
      {"a blank lost",
       [](Json&, Json& c) { c["frases"][3] = "We set off at six to reach the top."; },
       "sentence 4 needs exactly one blank of 14 underscores"},
      {"a completed sentence out of step",
       [](Json&, Json& c) { c["frasesCorretas"][1] = c["frasesCorretas"][2]; },
       "sentence 2 completed with \"to do away with\" is not its completed sentence"},
      {"a word twice",
       [](Json&, Json& c) {
         // Both lists are changed together, so that the word and the right answer of sentence 5
         // still agree and the repeat itself is what gets reported.
         c["alternativas"][4] = c["alternativas"][3];
         c["corretas"][4] = c["corretas"][3];
       },
       "the word \"set off\" is offered by two sentences"},
      {"a button short", [](Json&, Json& c) { c["Botoes"].erase(4); },
       "Botoes holds 4 word buttons; the game deals 5"},
      {"the blank untagged",
       [](Json& d, Json&) {
         // The tag sits on a child of the canvas and not on a controller field, so this case has
         // to walk the document to reach it.
         for (auto& o : d["objects"])
           if (o["name"] == "Canvas")
             for (auto& ch : o["children"])
               if (ch.value("name", "") == "Espaco") ch.erase("tag");
       },
       "the scene needs one blank tagged \"espaco\" with a trigger area (it has 0)"},
  };
  // The unspoiled scene must give no problems at all; without this, a message found below could
  // have been there before the change.
  EXPECT_EQ(lintGame20([](Json&, Json&) {}), std::vector<std::string>{})
      << "the real scene is clean";
  for (const Caso& c : casos) {
    const auto problems = lintGame20(c.spoil);
    // Looks for the message among the others and does not ask for it alone, because one change may
    // break several rules at once.
    EXPECT_NE(std::find(problems.begin(), problems.end(), at + c.problem), problems.end())
        << c.how << ": got " << ::testing::PrintToString(problems);
  }
}

}  // namespace
