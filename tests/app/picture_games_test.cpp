// The picture games (Game9Lum1, Game1Lum1), the sentence builder (Game9_1_Principal with
// its DragAndDrop pieces) on their real scenes, and the sound buttons (tocarSom_game6_1)
// on a small board of the real templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app.h"
#include "audio/audio_system.h"
#include "course/score.h"
#include "exercises/choice/botoes_de_som.h"
#include "exercises/choice/frase_montada.h"
#include "exercises/choice/jogos_de_figura.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "support/exercise_play.h"
#include "support/temp_assets.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::Exercicio;
using lumira::Resposta;
using lumira::Resultado;

class Exercises : public lumira::test::ExercisePlay {
 protected:
  void open(const std::string& scene) { openScene(scene, 5, 1, Resultado::Destino::Pratica); }
  Exercicio* game() { return exercise(); }
  int points() { return Estaticos::PontosAtual; }
  bool blocked() { return h.find("Canvas/fundoEspera") != nullptr; }
};

// respostas holds one letter an answer, R or W, and has to stop at the answer that ends the game,
// since no panel may show before an answer.
struct Partida {
  const char* cena;
  const char* respostas;
  int pontos;
};

class PicturePoints : public Exercises, public ::testing::WithParamInterface<Partida> {};

TEST_P(PicturePoints, EndWithTheLastAnswerAndReportOnce) {
  const Partida& p = GetParam();
  open(p.cena);
  const std::string jogada = p.respostas;
  for (size_t i = 0; i < jogada.size(); ++i) {
    SCOPED_TRACE("answer " + std::to_string(i + 1));
    EXPECT_EQ(resultPanels(), 0) << "ended before the answer";
    answer(jogada[i] == 'R');
    if (HasFatalFailure()) return;
  }
  // The end may come some time after the last answer, so it is waited for; the three seconds after
  // it would bring out a second report.
  ASSERT_TRUE(h.runUntil([&] { return game()->encerrado(); }, 20)) << "the game did not end";
  h.advance(3);
  EXPECT_EQ(points(), p.pontos);
  EXPECT_EQ(resultPanels(), 1);
}

// The divisions drop the remainder: five right of six give 50 ÷ 6 = 8, seven of eight 70 ÷ 8 = 8,
// five of eight 50 ÷ 8 = 6. In RRRWRRWW the third wrong answer is also the eighth answer, so both
// ways of ending meet there.
INSTANTIATE_TEST_SUITE_P(
    EveryGame, PicturePoints,
    ::testing::Values(
        // Game9Lum1: right × 10 ÷ 6, no error limit.
        Partida{"Game5", "RRRRRR", 10}, Partida{"Game5", "RRRRRW", 8},
        Partida{"Game5", "WRWRRW", 5}, Partida{"Game5", "WWWWWW", 0},
        // Game1Lum1: right × 10 ÷ 8, the third wrong answer ends it.
        Partida{"Practice_Weather", "RRRRRRRR", 10}, Partida{"Practice_Weather", "RRWRRRRR", 8},
        Partida{"Practice_Weather", "RRRWRRWW", 6}, Partida{"Practice_Weather", "WWW", 0}),
    [](const auto& info) { return std::string(info.param.cena) + "_" + info.param.respostas; });

// Game9Lum1: 4 s of blocker at every turn's start; the question on request, with its
// button greyed while it plays; the right picture is the one of the turn's own number.
TEST_F(Exercises, Game9Lum1WaitsFourSecondsAndAsksOnRequest) {
  open("Game5");
  auto* jogo = h.engine().scene().findFirst<lumira::Game9Lum1>();
  // Two turns, because the wait and the question button must start afresh at the second one, while
  // contagemAudio goes on counting.
  for (int turno = 0; turno < 2; ++turno) {
    SCOPED_TRACE(turno);
    h.advance(3.9);
    EXPECT_TRUE(blocked());
    EXPECT_FALSE(accepts());
    h.advance(0.2);
    ASSERT_TRUE(accepts());
    // The turn's own number, read from the game instead of assumed from turno, is the key for
    // everything below: the visible exercise, the prompt's clip and the right picture.
    const int d = jogo->idRodadas;
    eng::GameObject* visivel = nullptr;
    for (const auto& t : jogo->exercicios)
      if (t->activeSelf()) visivel = t.get();
    ASSERT_TRUE(visivel);
    EXPECT_EQ(visivel->child("rodadaId")->get<lumira::Game9_SetaID>()->idDaRodada, d);
    audio()->clearPlayed();
    eng::GameObject* botao = h.find("Canvas/btnRepetir");
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao));
    h.step();
    EXPECT_FALSE(eng::ui::isInteractable(*botao));
    EXPECT_TRUE(blocked());
    // Clip names count from one and d from zero: for d = 0 the clip is Game5-ex1-prompt.
    EXPECT_EQ(audio()->playedClips(),
              (std::vector<std::string>{"Game5-ex" + std::to_string(d + 1) + "-prompt"}));
    h.advance(length(audio()->playedClips()[0]) + 0.05);
    EXPECT_TRUE(eng::ui::isInteractable(*botao));
    // Two questions a turn and no reset between turns: the count reads 1 and 2 in the first turn,
    // 3 and 4 in the second.
    EXPECT_EQ(jogo->contagemAudio, turno * 2 + 1);
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao));  // as often as the student likes
    h.advance(length(audio()->playedClips()[0]) + 0.05);
    EXPECT_EQ(jogo->contagemAudio, turno * 2 + 2);
    const Resposta r = pick(true);
    give(r);
    EXPECT_EQ(jogo->idImg, d) << r.controle->path();
    EXPECT_EQ(jogo->acertos, turno + 1);
    // Lets the right clip finish so that the next pass starts with the new turn. The overrun has
    // to stay below the 0.1 s that advance(3.9) leaves before the wait is over.
    h.advance(length("acerto") + 0.05);
  }
}

// The six pictures change places once, at the start; never afterwards.
TEST_F(Exercises, Game9Lum1PicturesKeepTheirPlacesAfterTheStart) {
  open("Game5");
  auto* jogo = h.engine().scene().findFirst<lumira::Game9Lum1>();
  // Returns the positions by value, so noInicio is a snapshot that later moves cannot change. ex1
  // is walked in its own order, which ties each position to its picture.
  auto lugares = [&] {
    std::vector<eng::Vec2> v;
    for (const auto& f : jogo->ex1) v.push_back(f->get<eng::ui::RectTransform>()->anchoredPosition);
    return v;
  };
  const auto noInicio = lugares();
  for (int i = 0; i < 3; ++i) answer(i != 1);
  EXPECT_EQ(lugares(), noInicio);
  EXPECT_EQ(jogo->erros, 0) << "Game9Lum1 does not count wrong answers";
}

TEST_F(Exercises, Game1Lum1ThirdWrongEndsAtOnceWithoutAnotherTurn) {
  open("Practice_Weather");
  for (int i = 0; i < 5; ++i) answer(true);
  answer(false);
  answer(false);
  answer(false);
  // One frame is enough for the panel: the report does not wait for the clip. Five right of eight
  // turns give 50 ÷ 8 = 6.
  h.step();
  EXPECT_EQ(resultPanels(), 1) << "reported while the wrong clip plays";
  EXPECT_EQ(points(), 6);
  auto* jogo = h.engine().scene().findFirst<lumira::Game1Lum1>();
  const int visivel = jogo->rodadas;
  h.advance(length("erro") + 1);
  EXPECT_EQ(jogo->rodadas, visivel);
  EXPECT_EQ(resultPanels(), 1);
}

TEST_F(Exercises, Game1Lum1BlocksWhileTheClipPlays) {
  open("Practice_Weather");
  answer(true);
  h.step();
  EXPECT_FALSE(eng::ui::click(h.engine(), *pick(true).controle)) << "the blocker catches it";
  h.advance(length("acerto") - 0.1);
  EXPECT_FALSE(accepts());
  h.advance(0.2);
  EXPECT_TRUE(accepts());
}

// --- Game9_1_Principal ---

class SentenceBuilder : public Exercises {
 protected:
  lumira::Game9_1_Principal* board() {
    return h.engine().scene().findFirst<lumira::Game9_1_Principal>();
  }
  std::vector<eng::GameObject*> kids(const char* path) {
    std::vector<eng::GameObject*> out;
    // An object marked destroyed can still be among the children, so it is left out; otherwise a
    // piece just dropped in its slot could still be counted.
    for (auto& c : h.find(path)->children())
      if (!c->destroyed()) out.push_back(c.get());
    return out;
  }
  // Drops wrong pieces until the turn is lost.
  void loseTurn() {
    for (int i = 0; i < 3; ++i) answer(false);
  }
};

TEST_F(SentenceBuilder, ATurnMakesOnePieceAndOneSlotPerWordInAShuffledOrder) {
  open("Practice_Routines");
  ASSERT_TRUE(waitForTurn());
  const auto& rec = board()->PreencheLista[size_t(board()->registroAtual())];
  const auto pecas = kids("Canvas/Pecas"), slots = kids("Canvas/PecasEncaixa");
  ASSERT_EQ(pecas.size(), rec.RespEmbaralhada.size());
  ASSERT_EQ(slots.size(), rec.RespEmbaralhada.size());
  // A multiset, because a sentence may use a word twice and the pieces lie in any order: it
  // compares how often each word occurs and nothing else.
  std::multiset<std::string> palavras,
      esperadas(rec.RespEmbaralhada.begin(), rec.RespEmbaralhada.end());
  for (auto* p : pecas) palavras.insert(eng::ui::labelText(*p));
  EXPECT_EQ(palavras, esperadas);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i]->name(), std::to_string(i));
    EXPECT_EQ(slots[i]->tag(), "Colisor");
    EXPECT_EQ(eng::ui::labelText(*slots[i]), "");
  }
  EXPECT_FALSE(h.find("Canvas/Pecas")->get<eng::ui::GridLayoutGroup>()->enabled())
      << "the grid lets the pieces go after 0.5 s";
}

TEST_F(SentenceBuilder, RightDropsFillSlotsWrongOnesSpringBackAndCount) {
  open("Practice_Routines");
  ASSERT_TRUE(waitForTurn());
  const size_t n = kids("Canvas/Pecas").size();
  const Resposta errada = pick(false);
  const eng::Vec3 antes = errada.controle->position();
  audio()->clearPlayed();
  give(errada);
  EXPECT_EQ(board()->ErroRod, 1);
  EXPECT_EQ(errada.controle->position(), antes) << "back where it was";
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{"erro"}));
  const Resposta certa = pick(true);
  // The word and the slot are taken before the drop, because a right drop removes the piece.
  const std::string palavra = eng::ui::labelText(*certa.controle);
  eng::GameObject* slot = certa.alvo.get();
  give(certa);
  EXPECT_EQ(board()->AcertoRod, 1);
  EXPECT_EQ(eng::ui::labelText(*slot), palavra);
  EXPECT_EQ(kids("Canvas/Pecas").size(), n - 1) << "the right piece goes";
  EXPECT_EQ(board()->ErroRod, 1) << "a right drop does not undo a wrong one";
}

TEST_F(SentenceBuilder, APieceReleasedAwayFromEverySlotJudgesNothing) {
  open("Practice_Routines");
  ASSERT_TRUE(waitForTurn());
  const Resposta r = pick(true);
  audio()->clearPlayed();
  // The target is an object that is no slot. Neither count may change and no clip may play, so a
  // release in the open costs the student nothing.
  give({r.controle, false, h.find("Canvas/Dica")});  // dropped on the hint text
  EXPECT_EQ(board()->AcertoRod + board()->ErroRod, 0);
  EXPECT_TRUE(audio()->playedClips().empty());
}

TEST_F(SentenceBuilder, ACompleteSentenceIsHeardThenTheRightClipThenTheNextTurn) {
  open("Practice_Routines");
  ASSERT_TRUE(waitForTurn());
  const std::string clip = board()->PreencheLista[size_t(board()->registroAtual())].AudioFinal.name;
  const size_t n = kids("Canvas/Pecas").size();
  for (size_t i = 0; i < n; ++i) answer(true);
  EXPECT_EQ(board()->acerto, 1);
  // Cleared after the last drop, so that only what follows the complete sentence is compared.
  audio()->clearPlayed();
  // Stops just after the sentence's clip, when the right clip has begun but not ended: the turn
  // count has already moved on and the board is empty. The advance further down waits out the
  // right clip before looking for new pieces.
  h.advance(0.1 + length(clip) + 0.05);
  EXPECT_EQ(board()->rodada, 1);
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{clip, "acerto"}));
  EXPECT_TRUE(kids("Canvas/PecasEncaixa").empty()) << "the board is cleared";
  h.advance(length("acerto"));
  EXPECT_FALSE(kids("Canvas/Pecas").empty()) << "the next turn's pieces";
}

// Three wrong drops lose the turn, whatever is filled; three lost turns end the game
// at once with the complete sentences so far (2 → 2 × 10 ÷ 8 = 2).
TEST_F(SentenceBuilder, ThreeLostTurnsEndTheGame) {
  open("Practice_Routines");
  for (int t = 0; t < 2; ++t) {
    ASSERT_TRUE(waitForTurn());
    const size_t n = kids("Canvas/Pecas").size();
    for (size_t i = 0; i < n; ++i) answer(true);
  }
  for (int t = 0; t < 2; ++t) {
    ASSERT_TRUE(waitForTurn());
    answer(true);  // a filled slot does not save the turn
    loseTurn();
    EXPECT_EQ(board()->erro, t + 1);
    h.advance(0.15);
    // Two complete sentences and t + 1 lost turns have gone by: 2 + 1 = 3 after the first loss, 4
    // after the second.
    EXPECT_EQ(board()->rodada, 3 + t) << "a lost turn moves on at once";
    EXPECT_EQ(board()->ErroRod, 0) << "with a fresh count";
  }
  ASSERT_TRUE(waitForTurn());
  loseTurn();
  h.advance(0.15);
  EXPECT_EQ(resultPanels(), 1);
  EXPECT_EQ(points(), 2);
}

TEST_F(SentenceBuilder, TheEighthSentenceEndsWithoutTheRightClip) {
  open("Practice_Routines");
  for (int t = 0; t < 8; ++t) {
    ASSERT_TRUE(waitForTurn());
    // Only the last turn is listened to, since the right clip does belong after an earlier
    // sentence.
    if (t == 7) audio()->clearPlayed();
    const size_t n = kids("Canvas/Pecas").size();
    for (size_t i = 0; i < n; ++i) answer(true);
  }
  ASSERT_TRUE(h.runUntil([&] { return resultPanels() == 1; }, 10));
  const auto played = audio()->playedClips();
  EXPECT_EQ(std::count(played.begin(), played.end(), "acerto"), 0)
      << ::testing::PrintToString(played);
  EXPECT_EQ(points(), 10);
}

TEST_F(SentenceBuilder, TwoReplaysATurn) {
  open("Practice_Routines");
  ASSERT_TRUE(waitForTurn());
  eng::GameObject* botao = h.find("Canvas/BtnRepeteAudio");
  const std::string clip =
      board()->PreencheLista[size_t(board()->registroAtual())].PrimeiroAudio.name;
  for (int vez = 1; vez <= 2; ++vez) {
    ASSERT_TRUE(eng::ui::isInteractable(*botao)) << vez;
    ASSERT_TRUE(eng::ui::click(h.engine(), *botao));
    h.step();
    EXPECT_FALSE(eng::ui::isInteractable(*botao));
    h.advance(length(clip) + 0.05);
  }
  // The clip has ended by now, so a grey button here means that both replays are spent, not that
  // one is still playing.
  EXPECT_FALSE(eng::ui::isInteractable(*botao)) << "no third replay in this turn";
  EXPECT_EQ(board()->vezesRepete, 2);
}

// The click-and-keyboard way of dragging: a click picks the piece up, a click on the slot
// drops it; judged as a pointer drag is.
TEST_F(SentenceBuilder, ClicksCarryAPieceToItsSlot) {
  open("Practice_Routines");
  ASSERT_TRUE(waitForTurn());
  const Resposta certa = pick(true);
  const std::string palavra = eng::ui::labelText(*certa.controle);
  ASSERT_TRUE(eng::ui::click(h.engine(), *certa.controle));
  // The frames between the two clicks let the pick-up take effect before the drop. The twenty
  // frames after the second click, a third of a second, give the drop time to be judged.
  h.step(2);
  ASSERT_TRUE(eng::ui::click(h.engine(), *certa.alvo));
  h.step(20);
  EXPECT_EQ(board()->AcertoRod, 1);
  EXPECT_EQ(eng::ui::labelText(*certa.alvo), palavra);
}

// --- tocarSom_game6_1, beside a column of six items ---

class SoundButtons : public ::testing::Test {
 protected:
  SoundButtons() {
    const auto from = lumira::test::assetsDir();
    std::filesystem::copy(from / "templates", tmp.assets() / "templates",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(from / "theme.json", tmp.assets() / "theme.json");
    std::string itens, botoes, paths, sons, clips;
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i);
      // The items go down in steps of 90 from 220: 130, 40, -50, -140 and -230. At 70 high they
      // leave 20 between them, so no two share a level.
      itens += std::string(i ? "," : "") + R"({"name": "Item)" + n +
               R"(", "rect": {"anchoredPosition": [100, )" + std::to_string(220 - 90 * i) +
               R"(], "sizeDelta": [500, 70]}, "components": [{"type": "Panel"}]})";
      // Every button starts at height 0, so only the game can bring it level with its item. The
      // int in onClick is the button's index, handed to clicouBtTocarSom.
      botoes += std::string(i ? "," : "") + R"({"template": "Ui/Button", "name": "Som)" + n +
                R"(", "rect": {"anchoredPosition": [-300, 0], "sizeDelta": [80, 60]},
                "overrides": [{"component": "Button", "fields": {"onClick": [
                {"target": "Controle", "component": "tocarSom_game6_1",
                 "method": "clicouBtTocarSom", "int": )" +
                n + "}]}}]}";
      paths += std::string(i ? "," : "") + "\"Canvas/Item" + n + "\"";
      sons += std::string(i ? "," : "") + "\"Canvas/Som" + n + "\"";
    }
    // Even buttons play acerto and odd ones erro, so two neighbours can be told apart by their
    // clips.
    clips = R"("acerto", "erro", "acerto", "erro", "acerto", "erro")";
    // The blocker starts inactive and the AudioSource does not play on waking: what blocks or
    // sounds in a test comes from the game's own calls.
    tmp.scene("Sons", R"({"objects": [
      {"name": "Controle", "components": [
        {"type": "tocarSom_game6_1", "botoesAudio": [)" +
                          sons + R"(], "itensLiga": [)" + paths + R"(], "audios": [)" + clips +
                          R"(],
         "fundoEspera": "Canvas/fundoEspera", "tocarSom": "Controle"},
        {"type": "AudioSource", "playOnAwake": false}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                          itens + "," + botoes + R"(,
        {"template": "Ui/Blocker", "name": "fundoEspera", "active": false}]}]})");
  }
  eng::audio::AudioSystem* audio() { return eng::audio::AudioSystem::of(h.engine()); }
  double length(const std::string& clip) {
    auto c = audio()->clips().get(clip);
    return c ? c->length() : 0;
  }
  eng::GameObject& obj(const std::string& path) { return *h.findAny(path); }
  // The blocker is in the scene from the start, switched off, so this works only because h.find()
  // passes over inactive objects.
  bool blocked() { return h.find("Canvas/fundoEspera") != nullptr; }

  // Must stay declared before h: members are built in this order, and h's options read
  // tmp.assets().
  test::TempAssets tmp;
  // loadFirstScene is off because Sons is written in the constructor's body, which runs after h is
  // built; each test then loads it by name.
  eng::testing::Harness h{eng::testing::HarnessOptions{
      tmp.assets(), {}, 7, 1.f / 60.f, [this](eng::Engine& e, const std::filesystem::path& dir) {
        lumira::AppOptions a;
        a.assetsDir = tmp.assets();
        a.builtAssetsDir = std::filesystem::path(LUMIRA_BINARY_DIR) / "assets-built";
        a.dataDir = dir;
        a.configFile = dir / "settings.json";
        a.headless = true;
        a.loadFirstScene = false;
        lumira::boot(e, a);
      }}};
};

TEST_F(SoundButtons, NothingCanBePressedForHalfASecondThenEachButtonIsLevelWithItsItem) {
  ASSERT_TRUE(h.loadScene("Sons"));
  h.step();
  EXPECT_TRUE(blocked());
  EXPECT_FALSE(eng::ui::click(h.engine(), obj("Canvas/Som0")));
  // About 0.42 s with the step above, still inside the half second; 0.2 s more goes past it.
  h.advance(0.4);
  EXPECT_TRUE(blocked());
  h.advance(0.2);
  EXPECT_FALSE(blocked());
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i);
    // A button's place is half a unit above its item's height. The check on screen allows 1.5,
    // which leaves room for that half.
    EXPECT_NEAR(obj("Canvas/Som" + n).position().y, obj("Canvas/Item" + n).position().y + 0.5f,
                0.01)
        << i;
    EXPECT_FLOAT_EQ(obj("Canvas/Som" + n).position().x, obj("Canvas/Som0").position().x);
    EXPECT_NEAR(eng::ui::screenCenter(obj("Canvas/Som" + n)).y,
                eng::ui::screenCenter(obj("Canvas/Item" + n)).y, 1.5)
        << "on screen too";
  }
}

TEST_F(SoundButtons, AClipBlocksEveryOtherButtonUntilItEnds) {
  ASSERT_TRUE(h.loadScene("Sons"));
  // Goes past the opening half second, so the blocker seen later is the clip's own.
  h.advance(0.6);
  audio()->clearPlayed();
  ASSERT_TRUE(eng::ui::click(h.engine(), obj("Canvas/Som3")));
  h.step();
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{"erro"}));
  EXPECT_TRUE(blocked());
  EXPECT_FALSE(eng::ui::click(h.engine(), obj("Canvas/Som2")));
  h.advance(length("erro") - 0.1);
  EXPECT_TRUE(blocked());
  h.advance(0.2);
  EXPECT_FALSE(blocked());
  // The button that was refused now works. The list below holds two clips only, so the refused
  // click was dropped, not kept for later.
  ASSERT_TRUE(eng::ui::click(h.engine(), obj("Canvas/Som2")));
  h.step();
  EXPECT_EQ(audio()->playedClips(), (std::vector<std::string>{"erro", "acerto"}));
}

}  // namespace
