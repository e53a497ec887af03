// The listen-and-answer boards (Game3_1_Principal, Game8_1_Principal, Game9_2_Principal)
// on their real scenes: points, error limits, replays, locks, the record order and the
// answer buttons' way out and back, answered by clicks on the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/choice/quadros_de_resposta.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/exercise_play.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::ListaDeConteudo;
using lumira::Resposta;
using lumira::Resultado;

class Boards : public lumira::test::ExercisePlay {
 protected:
  void open(const std::string& scene, int lesson, int task,
            Resultado::Destino d = Resultado::Destino::Curso) {
    openScene(scene, lesson, task, d);
    ASSERT_NE(board(), nullptr) << scene << " has no content-list controller";
  }
  ListaDeConteudo* board() { return h.engine().scene().findFirst<ListaDeConteudo>(); }
  int judged() { return board()->acerto + board()->erro; }
  bool replayable() { return eng::ui::isInteractable(*h.find("Canvas/BtnRepete")); }
  void replay() {
    ASSERT_TRUE(eng::ui::click(h.engine(), *h.find("Canvas/BtnRepete")));
    h.step();
  }
  std::string question() {
    return "Practice_Jobs-ex" + std::to_string(board()->registroAtual() + 1) + "-prompt";
  }
};

// A game as a string of answers ('R' right, 'W' wrong): it ends with the last answer,
// with those points, one result panel, and the course stores them.
struct Partida {
  const char* cena;
  int lesson, task;
  const char* respostas;
  int pontos;
};

class BoardPoints : public Boards, public ::testing::WithParamInterface<Partida> {};

TEST_P(BoardPoints, EndWithTheLastAnswerAndReportOnce) {
  const Partida& p = GetParam();
  const bool pratica = std::string(p.cena).rfind("Practice_", 0) == 0;
  open(p.cena, p.lesson, p.task, pratica ? Resultado::Destino::Pratica : Resultado::Destino::Curso);
  const std::string jogada = p.respostas;
  for (size_t i = 0; i < jogada.size(); ++i) {
    SCOPED_TRACE("answer " + std::to_string(i + 1));
    EXPECT_EQ(resultPanels(), 0) << "ended before the answer";
    answer(jogada[i] == 'R');
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(h.runUntil([&] { return board()->encerrado(); }, 10)) << "the game did not end";
  h.advance(3);
  EXPECT_EQ(board()->pontos, p.pontos);
  EXPECT_EQ(shownPoints(), std::to_string(p.pontos));
  EXPECT_EQ(resultPanels(), 1);
  const int task = p.task == 1 ? p.lesson : p.lesson + 10;
  if (pratica)
    EXPECT_EQ(stored(task), 0);
  else
    EXPECT_EQ(stored(task), p.pontos);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoard, BoardPoints,
    ::testing::Values(
        // Game3_1_Principal: right × 10 ÷ 8; the third wrong answer ends it.
        Partida{"Practice_Jobs", 1, 1, "RRRRRRRR", 10},
        Partida{"Practice_Jobs", 1, 1, "RRRWRRRR", 8},
        Partida{"Practice_Jobs", 1, 1, "WRRRRRWR", 7}, Partida{"Practice_Jobs", 1, 1, "WWW", 0},
        Partida{"Practice_Jobs", 1, 1, "RWRRWRRW", 6},
        // Game8_1_Principal: 10 - wrong after eight turns; the turns played at the third wrong.
        Partida{"Game12", 2, 2, "RRRRRRRR", 10}, Partida{"Game12", 2, 2, "RWRRRRWR", 8},
        Partida{"Game12", 2, 2, "WRWRW", 5}, Partida{"Game12", 2, 2, "RWRRRWRW", 7},
        Partida{"Game12", 2, 2, "WWW", 3},
        // Game9_2_Principal: right × 10 ÷ 9; the third wrong answer ends it.
        Partida{"Game7", 7, 1, "RRRRRRRRR", 10}, Partida{"Game7", 7, 1, "RRRRWRRRR", 8},
        Partida{"Game7", 7, 1, "RWRRRRWRR", 7}, Partida{"Game7", 7, 1, "RRWWRW", 3}),
    [](const auto& info) { return std::string(info.param.cena) + "_" + info.param.respostas; });

TEST_F(Boards, APracticeBoardReturnsToThePracticeRoom) {
  open("Practice_Jobs", 1, 1, Resultado::Destino::Pratica);
  for (int i = 0; i < 8; ++i) answer(true);
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("Score/Cartao/Botoes/BOk")));
  ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "PracticeRoom"; }, 10));
  EXPECT_EQ(stored(1), 0);
}

// Turn k shows record SorteiaRodada[k]: each of the first R records once, in an order
// that is not the file's.
TEST_F(Boards, EveryRecordIsShownOnceInAShuffledOrder) {
  for (auto [cena, turnos] : {std::pair{"Practice_Jobs", 8}, std::pair{"Game7", 9}}) {
    SCOPED_TRACE(cena);
    open(cena, 7, 1);
    std::vector<int> vistos;
    for (int i = 0; i < turnos; ++i) {
      ASSERT_TRUE(waitForTurn());
      vistos.push_back(board()->registroAtual());
      EXPECT_EQ(vistos.back(), board()->SorteiaRodada[size_t(i)]);
      answer(true);
    }
    EXPECT_EQ(std::set<int>(vistos.begin(), vistos.end()).size(), size_t(turnos));
    EXPECT_LT(*std::max_element(vistos.begin(), vistos.end()), turnos);
    std::vector<int> emOrdem(static_cast<size_t>(turnos));
    std::iota(emOrdem.begin(), emOrdem.end(), 0);
    EXPECT_NE(vistos, emOrdem);
  }
}

// The buttons carry the record's answers, each once, the right one among them, and the
// pressed one shows whether it was right.
TEST_F(Boards, ButtonsShowTheRecordsAnswersAndMarkThePressedOne) {
  open("Practice_Jobs", 1, 1);
  auto* jogo = h.engine().scene().findFirst<lumira::Game3_1_Principal>();
  std::set<std::string> posicoesDoCerto;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(waitForTurn());
    const auto& rec = jogo->PreencheLista[size_t(jogo->registroAtual())];
    std::multiset<std::string> rotulos, esperados(rec.Resposta.begin(), rec.Resposta.end());
    for (size_t b = 0; b < 3; ++b) rotulos.insert(jogo->rotulo(b));
    EXPECT_EQ(rotulos, esperados);
    EXPECT_EQ(jogo->ImagemResp->texture, rec.Imagem);
    const Resposta r = pick(i % 2 == 0);
    posicoesDoCerto.insert(pick(true).controle->name());
    ASSERT_TRUE(eng::ui::click(h.engine(), *r.controle));
    EXPECT_EQ(eng::ui::isVisible(*r.controle->child("Acertou")), r.certa);
    EXPECT_EQ(eng::ui::isVisible(*r.controle->child("Errou")), !r.certa);
    if (i == 4) break;  // a third wrong answer would end it
  }
  EXPECT_GE(posicoesDoCerto.size(), 2u) << "the right answer moves between the buttons";
}

// The move-out leaves the buttons at x = -2000; the scene's entrance brings them back so
// every turn is answerable on screen.
TEST_F(Boards, Game3_1ButtonsLeaveAfterTheFeedbackAndComeBackIntoView) {
  open("Practice_Jobs", 1, 1);
  answer(true);
  eng::GameObject* b0 = h.find("Canvas/Resposta1");
  auto* rect = b0->get<eng::ui::RectTransform>();
  const float x = rect->anchoredPosition.x;
  h.advance(length("acerto") + 0.35);  // the first button's slide (0.1 + 0.2 s) is over
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -2000);
  EXPECT_FALSE(b0->activeSelf());
  EXPECT_TRUE(h.find("Canvas/Resposta3")) << "the buttons leave one after another";
  EXPECT_FALSE(accepts());
  ASSERT_TRUE(waitForTurn());
  h.advance(0.6);  // the entrance
  for (int i = 1; i <= 3; ++i) {
    eng::GameObject* b = h.find("Canvas/Resposta" + std::to_string(i));
    ASSERT_TRUE(b) << i;
    EXPECT_TRUE(eng::ui::isVisible(*b));
    auto box = eng::ui::rectOnScreen(*b);
    ASSERT_TRUE(box);
    EXPECT_GE(box->min.x, 0);
    EXPECT_LE(box->max.x, 1280);
  }
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, x);
  answer(true);  // a click through the real hit test lands
  EXPECT_EQ(board()->acerto, 2);
}

// Input is locked from the answer until the next question has been heard: the feedback
// clip, the move-out (3 × 0.3 s) and the next question.
TEST_F(Boards, Game3_1LocksFromTheAnswerUntilTheNextQuestionIsHeard) {
  open("Practice_Jobs", 1, 1);
  const double primeira = length(question());
  ASSERT_GT(primeira, 0.5);
  h.advance(primeira - 0.1);
  EXPECT_FALSE(accepts());
  EXPECT_TRUE(eng::ui::click(h.engine(), *pick(true).controle));
  EXPECT_EQ(judged(), 0) << "a press during the question is not judged";
  h.advance(0.2);
  EXPECT_TRUE(accepts());
  answer(false);
  h.step();
  const Resposta again = pick(true);
  eng::ui::click(h.engine(), *again.controle);
  EXPECT_EQ(judged(), 1) << "a second press during feedback does nothing";
  h.advance(length("erro") + 0.9 - 0.05);
  EXPECT_FALSE(accepts());
  EXPECT_FALSE(h.find("Canvas/Resposta1")) << "the first button has left";
  EXPECT_EQ(board()->registroAtual(), board()->SorteiaRodada[1]);
  h.advance(0.1);
  EXPECT_TRUE(h.find("Canvas/Resposta1")) << "the next turn has begun";
  const double seguinte = length(question());
  h.advance(seguinte - 0.1);
  EXPECT_FALSE(accepts());
  h.advance(0.2);
  EXPECT_TRUE(accepts());
}

// Two replays a turn: the replay button is greyed while any clip plays, and after the
// second replay stays greyed until the next turn.
TEST_F(Boards, TwoReplaysATurnAndNoneWhileAClipPlays) {
  open("Practice_Jobs", 1, 1);
  EXPECT_FALSE(replayable()) << "the question is playing";
  ASSERT_TRUE(waitForTurn());
  EXPECT_TRUE(replayable());
  audio()->clearPlayed();
  const std::string q = question();
  for (int vez = 1; vez <= 2; ++vez) {
    SCOPED_TRACE(vez);
    replay();
    EXPECT_FALSE(replayable());
    EXPECT_FALSE(accepts());
    h.advance(length(q) + 0.05);
    EXPECT_TRUE(accepts());
    EXPECT_EQ(replayable(), vez < 2);
  }
  ASSERT_TRUE(h.call("Controle", "Game3_1_Principal", "RepeteSom"));
  h.step();
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{q, q})) << "no third replay";
  EXPECT_EQ(board()->vezesRepete, 2);
  answer(true);
  EXPECT_FALSE(replayable()) << "still greyed during the feedback";
  ASSERT_TRUE(waitForTurn());
  EXPECT_TRUE(replayable()) << "a new turn gives two replays again";
  EXPECT_EQ(board()->vezesRepete, 0);
}

TEST_F(Boards, Game8_1PlaysTheQuestionAndHidesNothingButLocks) {
  open("Game12", 2, 2);
  auto* jogo = h.engine().scene().findFirst<lumira::Game8_1_Principal>();
  const std::string q = jogo->PreencheLista[size_t(jogo->registroAtual())].AudioPergunta.name;
  EXPECT_EQ(audio()->playedClips().back(), q);
  EXPECT_FALSE(accepts());
  h.advance(length(q) + 0.05);
  EXPECT_TRUE(accepts());
  answer(true);
  h.advance(length("acerto") + 0.05);
  EXPECT_EQ(board()->rodada, 1) << "the next turn follows the feedback clip at once";
  EXPECT_FALSE(accepts()) << "its question is playing";
}

// The written board: no prompt, the question in Titulo, the picture at its own size scaled
// by 0.3 (0.23 for record 7), two answers.
TEST_F(Boards, Game9_2ShowsTheWrittenQuestionAndTheScaledPicture) {
  open("Game7", 7, 1);
  auto* jogo = h.engine().scene().findFirst<lumira::Game9_2_Principal>();
  EXPECT_FALSE(board()->travado()) << "a written turn starts unlocked";
  h.advance(0.5);
  EXPECT_TRUE(accepts()) << "once its buttons have come in";
  EXPECT_TRUE(audio()->playedClips().empty());
  std::set<int> escalas;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(waitForTurn());
    const int r = jogo->registroAtual();
    const auto& rec = jogo->PreencheLista[size_t(r)];
    EXPECT_EQ(eng::ui::labelText(*h.find("Canvas/Titulo")), rec.Pergunta);
    EXPECT_EQ(jogo->Imagem->texture, rec.Imagem);
    const float k = jogo->Imagem->object().localScale.x;
    EXPECT_FLOAT_EQ(k, r == 7 ? 0.23f : 0.3f);
    const auto native = jogo->Imagem->nativeSize();
    ASSERT_TRUE(native);
    EXPECT_EQ(jogo->Imagem->object().get<eng::ui::RectTransform>()->sizeDelta, *native);
    // Drawn at about 180 px whatever its scale (record 7's picture is made larger).
    EXPECT_NEAR(native->x * k, 180, 6) << rec.Imagem.name;
    EXPECT_EQ(board()->respostas().size(), 2u);
    answer(true);
  }
}

TEST_F(Boards, ASceneWithFewerRecordsThanTheGamePlaysEndsCleanly) {
  Estaticos::USUARIOEMJOGO = "Ana";
  Resultado::defineDestino(Resultado::Destino::Pratica);
  ASSERT_TRUE(h.loadScene("Game7"));
  auto* jogo = h.engine().scene().findFirst<lumira::Game9_2_Principal>(true);
  jogo->PreencheLista.resize(2);  // before the game starts
  h.step();
  int dadas = 0;
  while (dadas < 3 && waitForTurn() && !board()->encerrado()) {
    answer(true);
    ++dadas;
  }
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  EXPECT_LE(dadas, 2) << "no turn for a record the scene does not have";
  EXPECT_EQ(board()->pontos, dadas * 10 / 9);
}

}  // namespace
