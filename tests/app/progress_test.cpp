// The instruction panel, the tester screen, points with the result panel and the
// certificate, through the real templates and scenes.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "tween/tween_system.h"
#include "course/game_teste.h"
#include "course/print.h"
#include "course/score.h"
#include "course/titulo.h"
#include "data/file_factory.h"
#include "platform/app_services.h"
#include "platform/window.h"
#include "render/draw_list.h"
#include "render/gl_renderer.h"
#include "shell/configuracoes.h"
#include "shell/estaticos.h"
#include "shell/nomes_player_prefs.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "support/espiao.h"
#include "support/on_screen.h"
#include "support/screen_app.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;
using lumira::Configuracoes;
using lumira::Estaticos;
using lumira::NomesPlayerPrefs;
using lumira::test::AppHarness;
using lumira::test::Espiao;

// Fixture that drives the real scenes in an engine with no first scene loaded. Tests seed
// Estaticos and the store, open a scene with abre, put a panel over it with painel, press buttons
// with aperta, and then read back texts, visibility, stored points and the scenes asked for. The
// store and Estaticos are how the screens learn the player, the lesson and the task, so a test
// sets them before opening the screen that reads them.
class Progresso : public ::testing::Test {
 protected:
  void SetUp() override {
    // The spy has to be in place before a scene is opened, since pediu knows only what the spy
    // wrote into pedidas.
    h.engine().setFactory(std::make_shared<Espiao>(pedidas));
    Estaticos::USUARIOEMJOGO = "Ana";
    // Lesson 3 task 2 is exercise 13: task 1 of a lesson uses the lesson's own number and task 2
    // uses the lesson plus 10. The tests below that expect Game13 or the points of 13 rest on
    // these two values.
    Estaticos::LESSON_ESCOLHIDA = 3;
    Estaticos::GAME_ATUAL = 2;
  }

  // Opens a scene and runs one frame, then empties pedidas, so a later pediu answers for what the
  // test did and not for this load. The load's result goes back to the caller to assert.
  bool abre(const std::string& cena) {
    const bool ok = h.loadScene(cena);
    h.step();
    pedidas.clear();
    return ok;
  }
  // Puts a panel over the scene that is open and gives it one frame to settle before the test
  // reads or presses it.
  eng::GameObject* painel(const std::string& nome) {
    eng::GameObject* p = h.engine().instantiate(nome);
    h.step();
    return p;
  }
  // Presses through the UI's hit test, as a player would.
  void aperta(const std::string& caminho) {
    eng::GameObject* o = h.find(caminho);
    // A fatal assertion leaves just this helper: the test that called it is marked as failed but
    // goes on with its next line.
    ASSERT_NE(o, nullptr) << caminho;
    ASSERT_TRUE(eng::ui::click(h.engine(), *o)) << caminho << " did not take the press";
    h.step();
  }
  // Looks up with findAny, which reaches inactive objects too, so the text of a closed box can be
  // checked. A missing object gives a text with its path in it, which makes the failure message
  // name the object.
  std::string texto(const std::string& caminho) {
    eng::GameObject* o = h.findAny(caminho);
    return o ? eng::ui::labelText(*o) : "<no " + caminho + ">";
  }
  // A path that is not found counts as not visible, so an expected false holds both for a hidden
  // object and for one that is gone.
  bool visivel(const std::string& caminho) {
    eng::GameObject* o = h.find(caminho);
    return o && eng::ui::isVisible(*o);
  }
  // Looks for the exact scene name anywhere in the requests since the last clear; order and
  // repeats don't matter.
  bool pediu(const std::string& cena) {
    return std::find(pedidas.begin(), pedidas.end(), cena) != pedidas.end();
  }
  // Reads Ana's best whatever USUARIOEMJOGO holds. The argument is the exercise number, 3 or 13
  // for lesson 3, and a key that was not written reads as 0.
  int melhor(int n) { return h.store().getInt(NomesPlayerPrefs::pontos("Ana", n)); }
  // Relies on the harness giving the engine recording services; the certificate tests set their
  // date through it.
  eng::RecordingAppServices& servicos() {
    return *dynamic_cast<eng::RecordingAppServices*>(h.engine().service<eng::AppServices>());
  }

  // With no first scene, each test decides what the player and the store hold before a screen
  // opens.
  AppHarness h{{.loadFirstScene = false}};
  // Scene names asked for since the last clear, oldest first.
  std::vector<std::string> pedidas;
};

TEST(Instrucoes, TwentyOneEntriesEachTheSameEnglishSentenceThreeTimes) {
  const auto t = Estaticos::CarregaTitulos();
  ASSERT_EQ(t.size(), 21u);
  EXPECT_EQ(t[0], "0000");
  EXPECT_EQ(t[1], "Click on the right word.|Click on the right word.|Click on the right word.");
  const std::string e13 = "Choose the correct word(s) to complete the sentences.";
  EXPECT_EQ(t[13], e13 + "|" + e13 + "|" + e13);
  EXPECT_NE(t[9].find("clicking on \u2713."), std::string::npos);
  // Entry 0 is a filler without separators, so the check starts at 1; entries 1 to 20 go by
  // exercise number.
  for (size_t i = 1; i < t.size(); ++i) {
    // a and b are the places of the two separators, which cut the entry into three parts. For
    // "x|x|x" they are 1 and 3, and the parts are substr(0, 1), substr(2, 1) and substr(4). A
    // third separator would mean a fourth part and fails.
    const size_t a = t[i].find('|'), b = t[i].find('|', a + 1);
    ASSERT_NE(b, std::string::npos) << i;
    EXPECT_EQ(t[i].find('|', b + 1), std::string::npos) << i;
    EXPECT_EQ(t[i].substr(0, a), t[i].substr(a + 1, b - a - 1)) << i;
    EXPECT_EQ(t[i].substr(0, a), t[i].substr(b + 1)) << i;
  }
  EXPECT_NE(t[11], t[13]) << "right word(s) and correct word(s) are two entries";
  auto copia = Estaticos::CarregaTitulos();
  // Changing the returned table must not reach the next caller, so the table is compared again
  // after the change.
  copia[1] = "changed";
  EXPECT_EQ(Estaticos::CarregaTitulos()[1], t[1]) << "a fresh table at every call";
}

// Lesson 3 task 2 takes entry 13 of the instruction table, and the card shows it in capitals.
TEST_F(Progresso, PanelShowsLessonTaskAndInstructionAndGoOpensTheExercise) {
  ASSERT_TRUE(abre("GameTeste"));
  ASSERT_NE(painel("Titulo"), nullptr);
  EXPECT_EQ(texto("Titulo/Cartao/TxtTop"), "LESSON 3 TASK 2");
  EXPECT_EQ(texto("Titulo/Cartao/Enunciado"),
            "CHOOSE THE CORRECT WORD(S) TO COMPLETE THE SENTENCES.");
  // Every slot holds the English text: switching would change nothing, so the buttons
  // are not offered; the switch itself still keeps the index.
  EXPECT_FALSE(visivel("Titulo/Cartao/Idiomas"));
  // Calls the switch directly, as the hidden buttons can't be pressed. Each index differs from the
  // one before it, so a call that did nothing would be seen.
  for (int idioma : {2, 0, 1}) {
    h.find("Titulo/Cartao")->parent()->get<lumira::Titulo>()->TrocaIdioma(idioma);
    EXPECT_EQ(Estaticos::IDIOMA, idioma);
    EXPECT_EQ(texto("Titulo/Cartao/Enunciado"),
              "CHOOSE THE CORRECT WORD(S) TO COMPLETE THE SENTENCES.");
  }
  EXPECT_EQ(pedidas, std::vector<std::string>{});
  aperta("Titulo/Cartao/Botoes/ClicouVai");
  EXPECT_NE(h.find("Load"), nullptr) << "through the loader";
  // The loading panel is there within the press's frame, but the scene is asked for later, so the
  // time has to move before pediu can see it.
  h.advance(0.3);
  EXPECT_TRUE(pediu("Game13"));
  EXPECT_FALSE(pediu("GameTeste"));
}

TEST(Instrucoes, LanguageButtonsAreForTextsThatReadDifferently) {
  // The first two parts of the third case are equal and the last is not, so comparing just the
  // first pair would miss it. One part, an empty text and two equal parts all count as no
  // translations.
  const std::pair<const char*, bool> casos[] = {{"Click.|Click.|Click.", false},
                                                {"Clique.|Click.|Haga clic.", true},
                                                {"Click.|Click.|Haga clic.", true},
                                                {"Click.", false},
                                                {"", false},
                                                {"a|a", false}};
  for (const auto& [texto, tem] : casos)
    EXPECT_EQ(lumira::Titulo::TemTraducoes(texto), tem) << texto;
}

// For task 1 the exercise number is the lesson itself, so lesson 10 opens Game10; adding 10 as for
// task 2 would give Game20.
TEST_F(Progresso, TaskOneOfALessonShowsItsOwnInstructionAndOpensItsOwnScene) {
  Estaticos::LESSON_ESCOLHIDA = 10;
  Estaticos::GAME_ATUAL = 1;
  ASSERT_TRUE(abre("GameTeste"));
  painel("Titulo");
  EXPECT_EQ(texto("Titulo/Cartao/TxtTop"), "LESSON 10 TASK 1");
  EXPECT_EQ(texto("Titulo/Cartao/Enunciado"),
            "UNSCRAMBLE THE LETTERS TO FORM AN APPROPRIATE WORD TO COMPLETE THE SENTENCE.");
  aperta("Titulo/Cartao/Botoes/ClicouVai");
  h.advance(0.3);
  EXPECT_TRUE(pediu("Game10"));
  EXPECT_FALSE(pediu("Game20"));
}

TEST_F(Progresso, CancelTakesThePanelAwayAndLeavesTheScreenBelow) {
  ASSERT_TRUE(abre("GameTeste"));
  painel("Titulo");
  // The click goes through the hit test, which meets the panel first and so reports that the
  // button below did not take it.
  EXPECT_FALSE(eng::ui::click(h.engine(), *h.find("Canvas/Cartao/Clicou"))) << "covered";
  aperta("Titulo/Cartao/Botoes/BCancela");
  // findAny would still see a panel that was just hidden, so this proves it was removed.
  EXPECT_EQ(h.findAny("Titulo/Cartao"), nullptr);
  EXPECT_EQ(h.sceneName(), "GameTeste");
  EXPECT_TRUE(eng::ui::click(h.engine(), *h.find("Canvas/Cartao/Clicou")));
  EXPECT_TRUE(pedidas.empty());
}

TEST_F(Progresso, TheTesterCodeInAnyLetterCaseOpensTheTesterScreen) {
  for (const char* nome : {"QZ58", "qz58", "Qz58", "qZ58"}) {
    SCOPED_TRACE(nome);
    Estaticos::USUARIOEMJOGO = nome;
    ASSERT_TRUE(abre("Menu"));
    painel("Titulo");
    aperta("Titulo/Cartao/Botoes/ClicouVai");
    // A tester leaves the menu for the tester screen itself, whichever lesson and task are chosen;
    // the same press takes other players to Game13.
    EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "GameTeste"; }, 1.0));
    EXPECT_FALSE(pediu("Game13"));
  }
  // Near misses: a trailing space, one character short and one too many. The name is compared
  // whole and is not trimmed.
  for (const char* nome : {"QZ58 ", "QZ5", "QZ588", "Ana"}) {
    SCOPED_TRACE(nome);
    Estaticos::USUARIOEMJOGO = nome;
    pedidas.clear();
    ASSERT_TRUE(abre("Menu"));
    painel("Titulo");
    aperta("Titulo/Cartao/Botoes/ClicouVai");
    h.advance(0.3);
    EXPECT_TRUE(pediu("Game13"));
    EXPECT_FALSE(pediu("GameTeste"));
  }
  // The code is a setting: another deployment's code, in small letters, is the tester.
  Configuracoes::codigoTestador = "Ab12";
  EXPECT_TRUE(lumira::Titulo::EhTestador("AB12"));
  EXPECT_FALSE(lumira::Titulo::EhTestador("QZ58"));
  // An empty code would equal an empty name in a plain comparison, so it has to be turned away as
  // a case of its own.
  Configuracoes::codigoTestador = "";
  EXPECT_FALSE(lumira::Titulo::EhTestador("")) << "no code set: nobody is the tester";
}

TEST_F(Progresso, TheTesterScreenHasAWayBackToTheMap) {
  ASSERT_TRUE(abre("GameTeste"));
  aperta("Canvas/Volta");
  EXPECT_NE(h.find("Load"), nullptr) << "through the loader";
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 2.0));
}

TEST(TesterNumber, OnlyAWholeNumberThatFitsIsRead) {
  using lumira::GameTeste;
  // The whole text must be a number: one optional sign and then digits, with no spaces around
  // them. The int limits are met exactly, 2147483647 being read and 2147483648 refused. The lowest
  // value is written as -2147483647 - 1 because 2147483648 on its own does not fit an int. The
  // twenty nines are too large for 64 bits as well.
  const std::pair<const char*, std::optional<int>> casos[] = {
      {"10", 10},
      {"0", 0},
      {"12", 12},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {"abc", {}},
      {"", {}},
      {"7.5", {}},
      {" 7", {}},
      {"7 ", {}},
      {"+", {}},
      {"-", {}},
      {"+-5", {}},
      {"--5", {}},
      {"5a", {}},
      {"2147483647", 2147483647},
      {"2147483648", {}},
      {"-2147483648", -2147483647 - 1},
      {"99999999999999999999", {}},
  };
  for (const auto& [texto, esperado] : casos)
    EXPECT_EQ(GameTeste::inteiro(texto), esperado) << texto;
}

TEST_F(Progresso, TesterScreenReportsTypedPointsAndIgnoresWhatIsNotANumber) {
  ASSERT_TRUE(abre("GameTeste"));
  EXPECT_EQ(texto("Canvas/Cartao/Titulo"), "Tester");
  auto* campo = h.get<eng::ui::InputField>("Canvas/Cartao/Pontos");
  ASSERT_NE(campo, nullptr);

  // Text that is no number must leave no trace: no panel, no stored key and no current points.
  campo->setText("abc");
  aperta("Canvas/Cartao/Clicou");
  EXPECT_EQ(h.find("Score/Cartao"), nullptr);
  EXPECT_FALSE(h.store().hasKey(NomesPlayerPrefs::pontos("Ana", 13)));
  EXPECT_EQ(Estaticos::PontosAtual, 0);

  campo->setText("10");
  aperta("Canvas/Cartao/Clicou");
  EXPECT_EQ(melhor(13), 10);
  ASSERT_NE(h.find("Score/Cartao"), nullptr) << "the result panel opens over the tester screen";
  EXPECT_EQ(h.sceneName(), "GameTeste");
  EXPECT_EQ(texto("Score/Cartao/Placar/Pontos"), "10");
  // The object found is the card, whose parent is the panel's root. The whole panel has to go, or
  // it would cover the tester's button for the next press.
  h.engine().destroy(h.find("Score/Cartao")->parent());
  h.step();

  // The tester may store more than a run can score.
  campo->setText("12");
  aperta("Canvas/Cartao/Clicou");
  EXPECT_EQ(melhor(13), 12);
  // The two tasks of a lesson have separate keys, so points stored under 13 leave 3 at zero.
  EXPECT_EQ(melhor(3), 0) << "task 2 of lesson 3 only";
}

// Adds finished attempts to the fixture: tentativa opens the result panel for the lesson and task
// now in Estaticos, and tela takes down what it shows. Attempts in one test share the store, so a
// best from an earlier one counts in the next unless the test resets it.
class Resultado : public Progresso {
 protected:
  // One finished attempt: the panel over a screen, as an exercise leaves it.
  void tentativa(int pontos) {
    // An older panel answers to the same paths, so it is destroyed, and given a frame to go,
    // before the new one opens. Without this the reads in tela could come from the previous
    // attempt.
    if (eng::GameObject* velho = h.find("Score/Cartao")) h.engine().destroy(velho->parent());
    h.step();
    lumira::ChamaScore(pontos);
    h.step();
  }
  // What one result panel shows; tela fills it by position, so the order of the fields matters.
  struct Tela {
    std::string pontos;
    bool tryAgain, medalha, voo;
  };
  // Takes the values at the moment of the call, so call it again after each attempt.
  Tela tela() {
    return {texto("Score/Cartao/Placar/Pontos"), visivel("Score/Cartao/TryAgain"),
            visivel("Score/Cartao/Medalha"), visivel("Score/Cartao/Botoes/BVoo")};
  }
  void SetUp() override {
    // The base goes first: it installs the spy and the player before the scene opens.
    Progresso::SetUp();
    ASSERT_TRUE(abre("GameTeste"));
  }
};

TEST_F(Resultado, BestOnlyGrowsWhileThePanelShowsEachAttempt) {
  Estaticos::GAME_ATUAL = 1;
  // The three attempts build on each other: 5, then 8, then 6, which leaves the best at 8. The
  // last row also shows that TryAgain follows the best and not the attempt, as 6 is below the pass
  // mark of 7 and yet TryAgain stays hidden.
  const struct {
    int pontos, melhor;
    bool tryAgain;
  } passos[] = {{5, 5, true}, {8, 8, false}, {6, 8, false}};
  for (const auto& p : passos) {
    SCOPED_TRACE(p.pontos);
    tentativa(p.pontos);
    EXPECT_EQ(melhor(3), p.melhor);
    EXPECT_EQ(Estaticos::PontosAtual, p.pontos);
    EXPECT_EQ(tela().pontos, std::to_string(p.pontos)) << "the attempt, not the best";
    EXPECT_EQ(texto("Score/Cartao/Placar/DeDez"), "/ 10");
    EXPECT_EQ(tela().tryAgain, p.tryAgain);
  }
  EXPECT_EQ(melhor(13), 0);
}

TEST_F(Resultado, PassMarkMedalAndFlightFollowTheTaskTheBestAnd3D) {
  // outra: the best of the lesson's other task; voo: its flight flag.
  const struct {
    // antes is the task's own best before the attempt, and the last three fields are what the
    // panel must show. A row's best is the larger of antes and pontos: 9 before and 4 now still
    // passes.
    int lesson, task;
    bool sem3d;
    int antes, outra, voo, pontos;
    bool tryAgain, medalha, botaoVoo;
  } casos[] = {
      {3, 1, false, 0, 0, 0, 7, false, false, false},   // exactly 7 passes; task 1 opens no flight
      {3, 1, false, 0, 0, 0, 6, true, false, false},    // 6 does not
      {3, 1, false, 0, 0, 0, 10, false, false, false},  // a perfect task 1 still flies nowhere
      {3, 2, false, 0, 8, 0, 9, false, false, true},    // with 3D the medal waits for the flight
      {3, 2, false, 0, 8, 1, 9, false, true, true},     // flown before: the medal is there
      {3, 2, true, 0, 0, 0, 9, false, false, false},    // without 3D: task 1 still to pass
      {3, 2, true, 0, 7, 1, 9, false, true, false},     // without 3D both passed: the medal
      {3, 1, true, 0, 9, 1, 8, false, true, false},     // ... whichever task comes last
      {3, 2, false, 9, 8, 0, 4, false, false, true},    // a weaker attempt after a pass
      {3, 2, false, 0, 8, 1, 6, true, false, false},
      {5, 1, false, 0, 0, 0, 8, false, false, true},  // lesson 5 has only its first task
      {5, 1, false, 0, 0, 1, 8, false, true, true},
      {5, 1, true, 0, 0, 1, 8, false, true, false},
      {5, 1, false, 0, 0, 0, 6, true, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << "lesson " << c.lesson << " task " << c.task << " sem3d "
                                    << c.sem3d << " before " << c.antes << " other " << c.outra
                                    << " flown " << c.voo << " attempt " << c.pontos);
    // Each row starts from an empty store, or a best or a flight from the row before would decide
    // this one.
    h.store().deleteAll();
    // n is the exercise played and outra its partner: lesson 3 task 2 gives 13 and 3, task 1 gives
    // 3 and 13.
    const int n = c.task == 2 ? c.lesson + 10 : c.lesson;
    const int outra = c.task == 2 ? c.lesson : c.lesson + 10;
    // A zero in the table is left unwritten, so the row runs with the key absent, as for a player
    // who has not done that task.
    if (c.antes) h.store().setInt(NomesPlayerPrefs::pontos("Ana", n), c.antes);
    if (c.outra) h.store().setInt(NomesPlayerPrefs::pontos("Ana", outra), c.outra);
    if (c.voo) h.store().setInt(NomesPlayerPrefs::voo("Ana", c.lesson), c.voo);
    Estaticos::LESSON_ESCOLHIDA = c.lesson;
    Estaticos::GAME_ATUAL = c.task;
    Estaticos::SEM3D = c.sem3d;
    tentativa(c.pontos);
    const Tela t = tela();
    EXPECT_EQ(t.pontos, std::to_string(c.pontos));
    EXPECT_EQ(t.tryAgain, c.tryAgain);
    EXPECT_EQ(visivel("Score/Cartao/Parabens"), !c.tryAgain);
    EXPECT_EQ(t.medalha, c.medalha);
    EXPECT_EQ(t.voo, c.botaoVoo);
    // With the flight offered and the medal still to win, the congratulation must tell the player
    // to fly for it.
    if (c.botaoVoo && !c.medalha) {
      EXPECT_EQ(texto("Score/Cartao/Parabens/Texto"), lumira::Score::VOE_PELA_MEDALHA);
    }
    if (c.medalha) {
      auto* img = h.get<eng::ui::Image>("Score/Cartao/Medalha");
      EXPECT_EQ(img->sprite.name, "medalha" + std::to_string(c.lesson));
      // The medal's rectangle must match the size of its own picture, so the picture has to be
      // loaded for nativeSize to have a value.
      const auto propria = img->nativeSize();
      ASSERT_TRUE(propria.has_value());
      EXPECT_EQ(img->object().get<eng::ui::RectTransform>()->sizeDelta, *propria)
          << "at the picture's own size";
    }
  }
}

// The map's badges and medal count, the result panel's medal and the certificate's
// medals are one rule read three times.
TEST_F(Resultado, MapPanelAndCertificateCountTheSameMedals) {
  // One lesson's stored progress: the best of each task and the flight flag.
  struct Licao {
    int licao, tarefa1, tarefa2, voo;
  };
  // With 3D the medals are those of lessons 1 and 5, so the count is 2. Without 3D the flight is
  // not asked for, lessons 3 and 8 join them and the count is 4. Lessons missing from the list
  // have nothing stored and must show no medal.
  const std::vector<Licao> progresso = {
      {1, 8, 9, 1},   // complete
      {2, 5, 9, 1},   // task 1 not passed
      {3, 8, 9, 0},   // not flown
      {5, 7, 0, 1},   // lesson 5: task 1 alone
      {6, 0, 10, 0},  // task 2 alone
      {8, 7, 7, 0},   // passed, not flown
  };
  for (bool sem3d : {false, true}) {
    SCOPED_TRACE(sem3d ? "without 3D" : "with 3D");
    h.store().deleteAll();
    Estaticos::SEM3D = sem3d;
    std::set<int> comMedalha;
    for (const Licao& l : progresso) {
      h.store().setInt(NomesPlayerPrefs::pontos("Ana", l.licao), l.tarefa1);
      h.store().setInt(NomesPlayerPrefs::pontos("Ana", l.licao + 10), l.tarefa2);
      h.store().setInt(NomesPlayerPrefs::voo("Ana", l.licao), l.voo);
      // The rule is worked out here again, apart from the screens, so that the three are held to
      // one expected set and not just to each other.
      const bool tarefas = l.tarefa1 >= 7 && (l.licao == 5 || l.tarefa2 >= 7);
      if (tarefas && (sem3d || l.voo == 1)) comMedalha.insert(l.licao);
    }

    ASSERT_TRUE(abre("Principal"));
    for (int L = 1; L <= 10; ++L)
      EXPECT_EQ(visivel("Canvas/Mapa/Cidades/Cidade" + std::to_string(L) + "/Conquista"),
                comMedalha.count(L) == 1)
          << "map, lesson " << L;
    // The count is part of the picture's name: medalhas-2 with 3D and medalhas-4 without.
    EXPECT_EQ(h.get<eng::ui::Image>("Canvas/Medalhas/Imagem")->sprite.name,
              "medalhas-" + std::to_string(comMedalha.size()));

    ASSERT_TRUE(abre("Print"));
    EXPECT_EQ(texto("Canvas/Folha/ContaMedalhas"), std::to_string(comMedalha.size()));
    for (int L = 1; L <= 10; ++L)
      EXPECT_EQ(visivel("Canvas/Folha/Licoes/Licao" + std::to_string(L) + "/Medalha"),
                comMedalha.count(L) == 1)
          << "certificate, lesson " << L;

    ASSERT_TRUE(abre("GameTeste"));
    for (const Licao& l : progresso) {
      Estaticos::LESSON_ESCOLHIDA = l.licao;
      // Lesson 5 is played as task 1 because it has no second task that counts; the others are
      // played as task 2.
      Estaticos::GAME_ATUAL = l.licao == 5 ? 1 : 2;
      tentativa(0);  // a result that changes no best
      EXPECT_EQ(tela().medalha, comMedalha.count(l.licao) == 1) << "panel, lesson " << l.licao;
    }
  }
}

TEST_F(Resultado, TryAgainOpensTheSameExerciseAgainThroughTheLoader) {
  tentativa(4);
  ASSERT_TRUE(visivel("Score/Cartao/Botoes/BTentar"));
  // The scene asked for has the same name as the one that is open, so the name alone proves
  // nothing. The emptied list and the panel's disappearance are what show a real reload.
  pedidas.clear();
  aperta("Score/Cartao/Botoes/BTentar");
  EXPECT_NE(h.find("Load"), nullptr) << "through the loading panel";
  EXPECT_TRUE(h.runUntil([&] { return pediu("GameTeste"); }, 2.0));
  EXPECT_TRUE(h.runUntil([&] { return h.find("Score/Cartao") == nullptr; }, 2.0))
      << "the exercise starts afresh";
  EXPECT_EQ(h.sceneName(), "GameTeste");
  h.step();
  tentativa(9);
  EXPECT_FALSE(visivel("Score/Cartao/Botoes/BTentar")) << "a passed task is not tried again";
}

TEST_F(Resultado, AttemptsAreCelebratedOrEncouragedAndTheButtonsStayFree) {
  // antes: the task's best before the attempt.
  const struct {
    // festa is for a pass, 7 or more, and perfeito for a full 10. Below the pass, linha changes
    // between 3 and 4 points, unless an earlier best already passed. tentar follows the attempt
    // alone, unlike TryAgain in the tests above: 5 after a best of 9 still offers BTentar.
    int antes, pontos;
    bool festa, perfeito, tentar;
    const char* linha;
  } casos[] = {
      {0, 10, true, true, false, ""},
      {0, 7, true, false, false, ""},
      {0, 6, false, false, true, "So close! One more try and you will pass."},
      {0, 4, false, false, true, "So close! One more try and you will pass."},
      {0, 3, false, false, true, "Good start! Every try teaches you new words."},
      {0, 0, false, false, true, "Good start! Every try teaches you new words."},
      {9, 5, false, false, true, "Your best score still counts. Try again to beat it!"},
  };
  Estaticos::GAME_ATUAL = 1;
  auto* audio = eng::audio::AudioSystem::of(h.engine());
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.pontos << " after a best of " << c.antes);
    // Written for every row, zeros too, because the attempt before may have raised the best.
    h.store().setInt(NomesPlayerPrefs::pontos(Estaticos::USUARIOEMJOGO, 3), c.antes);
    // The count below must hold this attempt's chime and not those of the rows before.
    audio->clearPlayed();
    tentativa(c.pontos);
    h.advance(0.1);  // the chime plays from an object of its own, from the next frame
    // Read with findAny, since the celebration is inactive after a failed attempt and still has to
    // be found.
    EXPECT_EQ(h.findAny("Score/Festa")->activeInHierarchy(), c.festa);
    EXPECT_EQ(visivel("Score/Cartao/Perfeito"), c.perfeito);
    EXPECT_EQ(visivel("Score/Cartao/Botoes/BTentar"), c.tentar);
    EXPECT_EQ(visivel("Score/Cartao/Encoraja"), *c.linha != 0);
    if (*c.linha) {
      EXPECT_EQ(texto("Score/Cartao/Encoraja"), c.linha);
    }
    const auto clips = audio->playedClips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "ta-ding3"), c.festa ? 1 : 0);
  }
  // The motion ends within three seconds and leaves nothing running; OK works meanwhile.
  tentativa(10);
  auto* tweens = eng::tween::TweenSystem::of(h.engine());
  EXPECT_GT(tweens->running(), 0u) << "the points pop in";
  EXPECT_TRUE(eng::ui::isInteractable(*h.find("Score/Cartao/Botoes/BOk")));
  h.advance(3.0);
  EXPECT_EQ(tweens->running(), 0u);
  // No wake-up asked for means that the engine has no reason to draw again until some input comes.
  EXPECT_EQ(h.engine().nextWakeUp(), std::nullopt) << "a still panel costs nothing";
  pedidas.clear();
  aperta("Score/Cartao/Botoes/BOk");
  EXPECT_TRUE(h.runUntil([&] { return pediu("Principal"); }, 2.0));
}

TEST_F(Resultado, NothingIsWrittenForAZeroOnATaskNeverPlayed) {
  tentativa(0);
  // The key itself is looked for, as reading the best would give 0 with or without it.
  EXPECT_FALSE(h.store().hasKey(NomesPlayerPrefs::pontos("Ana", 13)));
  EXPECT_EQ(tela().pontos, "0");
  EXPECT_TRUE(tela().tryAgain);
}

TEST_F(Resultado, OkGoesBackToTheMapAndFlyToTheAirplaneChooser) {
  // Task 1 has nothing stored here: passing task 2 is enough to be offered the flight.
  tentativa(9);
  aperta("Score/Cartao/Botoes/BVoo");
  EXPECT_NE(h.find("Load"), nullptr);
  h.advance(0.3);
  EXPECT_TRUE(pediu("EscolhaNave"));

  pedidas.clear();
  ASSERT_TRUE(abre("GameTeste"));
  // The 9 from before is still stored, so this is a weaker attempt after a pass, and OK must lead
  // to the map all the same.
  tentativa(3);
  aperta("Score/Cartao/Botoes/BOk");
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 2.0));
  EXPECT_FALSE(pediu("EscolhaNave"));
}

// Sends the saved pictures to a folder inside the test's own data and fixes the day, so that file
// names and the printed date are known beforehand. The folder is not made here; saving has to make
// it.
class Certificado : public Progresso {
 protected:
  void SetUp() override {
    Progresso::SetUp();
    pasta = h.dataDir() / "certificados";
    Configuracoes::CAMINHO_SAVE = pasta.string() + "/";
    servicos().dateOverride = {2024, 3, 5};
  }
  std::string rotulo(int i) {
    auto* p = h.get<lumira::Print>("Print");
    return p && size_t(i) < p->Pontos.size() && p->Pontos[size_t(i)] ? p->Pontos[size_t(i)]->text
                                                                     : "<none>";
  }
  std::vector<std::string> salvos() {
    std::vector<std::string> nomes;
    // With an error code the listing of a folder that does not exist is empty and does not throw,
    // which is how "nothing saved" reads.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pasta, ec)) nomes.push_back(e.path().filename());
    // The order of a directory listing is unspecified, so the names are sorted to be compared as a
    // list.
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }
  fs::path pasta;
};

TEST_F(Certificado, ShowsEveryBestTheTotalAndTheDashForLessonFiveTaskTwo) {
  // Distinct values per task, lesson 5 task 2 included, to see it left out.
  int esperado = 0, medalhas = 0;
  // Gives 10 down to 1 for exercises 1 to 10, 0 for 11, and 10 down to 2 for 12 to 20, so no two
  // tasks of the same number share a value. Lesson 2 has 9 and 10 and earns its medal, while
  // lesson 1 has 10 and 0 and does not. Lessons 2, 3 and 4 earn one.
  auto nota = [](int n) { return (n * 10) % 11; };
  auto medalha = [&](int L) { return nota(L) >= 7 && (L == 5 || nota(L + 10) >= 7); };
  for (int n = 1; n <= 20; ++n) {
    h.store().setInt(NomesPlayerPrefs::pontos("Ana", n), nota(n));
    // Both tasks of lesson 5 stay out of the total, though the first is printed. Here 6 and 7 are
    // left out and the total is 96.
    if (n != 5 && n != 15) esperado += nota(n);
  }
  for (int L = 1; L <= 10; ++L) {
    // Every flight is flown, so the points alone decide the medals.
    h.store().setInt(NomesPlayerPrefs::voo("Ana", L), 1);
    medalhas += medalha(L);
  }
  ASSERT_GT(medalhas, 0) << "the fixture earns some medals";
  h.store().setInt(NomesPlayerPrefs::pontos("Bruno", 1), 10);  // someone else's
  ASSERT_TRUE(abre("Print"));
  EXPECT_EQ(texto("Canvas/Folha/Nome"), "Ana");
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(rotulo(n), n == 15 ? "-" : std::to_string(nota(n))) << n;
  EXPECT_EQ(rotulo(5), "6") << "lesson 5 task 1 is shown";
  EXPECT_EQ(texto("Canvas/Folha/Total"), std::to_string(esperado));
  EXPECT_EQ(texto("Canvas/Folha/ContaMedalhas"), std::to_string(medalhas));
  EXPECT_EQ(texto("Canvas/Folha/Data"), "5 March 2024");
  for (int L = 1; L <= 10; ++L)
    EXPECT_EQ(visivel("Canvas/Folha/Licoes/Licao" + std::to_string(L) + "/Medalha"), medalha(L))
        << L;
  EXPECT_FALSE(visivel("Canvas/BoxSave"));

  // The highest total there can be.
  for (int n = 1; n <= 20; ++n) h.store().setInt(NomesPlayerPrefs::pontos("Ana", n), 10);
  ASSERT_TRUE(abre("Print"));
  // Eighteen exercises count, the twenty without 5 and 15, and 18 times 10 is 180.
  EXPECT_EQ(texto("Canvas/Folha/Total"), "180");
  EXPECT_EQ(texto("Canvas/Folha/ContaMedalhas"), "10");
}

TEST_F(Certificado, APlayerWhoNeverPlayedHasZerosEverywhere) {
  Estaticos::USUARIOEMJOGO = "Carla";
  ASSERT_TRUE(abre("Print"));
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(rotulo(n), n == 15 ? "-" : "0") << n;
  EXPECT_EQ(texto("Canvas/Folha/Total"), "0");
  EXPECT_EQ(texto("Canvas/Folha/ContaMedalhas"), "0");
}

TEST_F(Certificado, FileNameIsThePlayerAndTheDayMadeSafeForAFileName) {
  Configuracoes::CAMINHO_SAVE = "C:/Lumira 2/";
  // The date is given as year, month, day and written as day-month-year without leading zeros.
  EXPECT_EQ(lumira::Print::CaminhoArquivo("Ana", {2024, 3, 5}), "C:/Lumira 2/Ana_5-3-2024.png");
  EXPECT_EQ(lumira::Print::CaminhoArquivo("Ana", {2025, 12, 31}), "C:/Lumira 2/Ana_31-12-2025.png");
  Configuracoes::CAMINHO_SAVE = "/home/ana/Pictures/Lumira 2";
  EXPECT_EQ(lumira::Print::CaminhoArquivo("Ana", {2024, 3, 5}),
            "/home/ana/Pictures/Lumira 2/Ana_5-3-2024.png")
      << "a folder setting without the final '/' gets one";
  Configuracoes::CAMINHO_SAVE = "C:/Lumira 2/";
  // Separators, control characters and the signs that file systems refuse become one "_" each, but
  // a run of dots becomes a single one: "../evil" gives "__evil", one for the dots and one for the
  // slash. A lone dot inside a name stays, a leading one does not, and accented letters pass
  // through.
  const std::pair<const char*, const char*> nomes[] = {
      {"Ana", "Ana"},
      {"Jos\u00e9 Mar\u00eda", "Jos\u00e9 Mar\u00eda"},
      {"Dr. Who", "Dr. Who"},
      {"../evil/na\x01me", "__evil_na_me"},
      {"a\\b/c", "a_b_c"},
      {".oculto", "_oculto"},
      {"x...y", "x_y"},
      {"C:evil", "C_evil"},
      {"tab\there\x7f", "tab_here_"},
      {"what?*<>|\"", "what______"},
  };
  for (const auto& [nome, seguro] : nomes)
    EXPECT_EQ(lumira::Print::NomeSeguro(nome), seguro) << nome;
}

TEST_F(Certificado, SavingWritesOnePictureADayIntoTheFolderAndSaysWhere) {
  Estaticos::USUARIOEMJOGO = "../evil/na\x01me";
  ASSERT_TRUE(abre("Print"));
  aperta("Canvas/Salve");
  h.step();
  ASSERT_EQ(salvos(), std::vector<std::string>{"__evil_na_me_5-3-2024.png"});
  EXPECT_FALSE(fs::exists(h.dataDir() / "evil")) << "nothing outside the folder";
  EXPECT_TRUE(visivel("Canvas/BoxSave"));
  EXPECT_EQ(texto("Canvas/BoxSave/Cartao/TextSave"), pasta.string() + "/__evil_na_me_5-3-2024.png")
      << "a clean path";
  aperta("Canvas/BoxSave/Cartao/BOkSave");
  EXPECT_FALSE(visivel("Canvas/BoxSave"));

  aperta("Canvas/Salve");
  h.step();
  EXPECT_EQ(salvos().size(), 1u) << "the same day overwrites";
  servicos().dateOverride = {2024, 3, 6};
  // The box from the last save is open and covers the screen, so it is closed and the next save
  // started by calling the methods directly.
  h.call("Canvas/BoxSave/Cartao/BOkSave", "Print", "voltaSave");
  h.call("Print", "Print", "Salve");
  h.step(2);
  EXPECT_EQ(salvos(),
            (std::vector<std::string>{"__evil_na_me_5-3-2024.png", "__evil_na_me_6-3-2024.png"}));
}

TEST_F(Certificado, ThePictureLeavesTheButtonsOutAndTheyComeBack) {
  ASSERT_TRUE(abre("Print"));
  auto* quadro = h.engine().service<eng::render::DrawList>();
  // Tells whether the last frame drew the object or something inside it, by walking from each draw
  // command's source up through its parents. An object that is not found was not drawn.
  auto desenhou = [&](const std::string& caminho) {
    const eng::GameObject* o = h.find(caminho);
    for (const auto& c : quadro->cmds)
      for (const eng::GameObject* s = c.source; s; s = s->parent())
        if (s == o) return true;
    return false;
  };
  ASSERT_TRUE(desenhou("Canvas/BVolta"));
  // The press's frame is the one captured at its end.
  aperta("Canvas/Salve");
  // The file exists after the press's single frame, so the draw list still holds the very frame
  // that was pictured.
  ASSERT_EQ(salvos().size(), 1u);
  EXPECT_FALSE(desenhou("Canvas/BVolta")) << "the back button is in the picture";
  EXPECT_FALSE(desenhou("Canvas/Salve")) << "the save button is in the picture";
  EXPECT_TRUE(desenhou("Canvas/Folha/Nome"));
  h.step();
  EXPECT_TRUE(desenhou("Canvas/BVolta")) << "back once the picture is taken";
  EXPECT_TRUE(desenhou("Canvas/Salve"));
}

TEST_F(Certificado, AFolderThatCannotBeMadeEndsTheSaveWithoutABox) {
  fs::create_directories(h.dataDir());
  // A plain file stands where the path needs a folder, so "sub" can't be made below it.
  std::ofstream(h.dataDir() / "ficheiro") << "x";
  Configuracoes::CAMINHO_SAVE = (h.dataDir() / "ficheiro" / "sub").string() + "/";
  ASSERT_TRUE(abre("Print"));
  aperta("Canvas/Salve");
  h.step(2);
  EXPECT_FALSE(visivel("Canvas/BoxSave"));
  EXPECT_EQ(texto("Canvas/BoxSave/Cartao/TextSave"), "");
  EXPECT_EQ(h.find("Dialogo"), nullptr) << "no message either";

  // The folder is there but the file can't be written: a folder has its name.
  Configuracoes::CAMINHO_SAVE = pasta.string() + "/";
  // Here the folder can be used, and it is opening the picture's file that fails, a later step
  // than in the first half. The box must stay closed and its text empty in both.
  fs::create_directories(pasta / "Ana_5-3-2024.png");
  aperta("Canvas/Salve");
  h.step(2);
  EXPECT_FALSE(visivel("Canvas/BoxSave"));
  EXPECT_EQ(texto("Canvas/BoxSave/Cartao/TextSave"), "");
}

TEST_F(Certificado, BackReturnsToTheMap) {
  ASSERT_TRUE(abre("Print"));
  aperta("Canvas/BVolta");
  EXPECT_NE(h.find("Load"), nullptr);
  EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "Principal"; }, 2.0));
}

// On a real screen, through OpenGL: the certificate's picture is the window, and the
// screens read. Without a display the test runs itself again under a private X
// server; LUMIRA_RENDER_SHOTS=folder keeps the pictures for a person to look at.
class ProgressoNaTela : public lumira::test::OnScreenTest {
 protected:
  ProgressoNaTela() : OnScreenTest("progresso") {}
  static Foto le(const fs::path& png) { return test::readPng(png); }
  // Pixels of dark text inside an object's rectangle.
  int escuros(const Foto& f, const char* caminho) {
    // Counts the pixels whose three channels add up to less than 420, a mean below 140. The
    // rectangle is in screen coordinates, so the picture must be of the whole window; it is
    // clipped to the picture's edges. A missing object, an empty picture or an object without a
    // rectangle gives 0, which fails the minimums asked for below.
    eng::GameObject* o = h->find(caminho);
    EXPECT_NE(o, nullptr) << caminho;
    if (!o || f.w == 0) return 0;
    const auto r = eng::ui::rectOnScreen(*o).value_or(eng::ui::ScreenRect{});
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(f.h, int(r.max.y)); ++y)
      for (int x = std::max(0, int(r.min.x)); x < std::min(f.w, int(r.max.x)); ++x) {
        const uint8_t* p = f.at(x, y);
        n += p[0] + p[1] + p[2] < 3 * 140;
      }
    return n;
  }
};

TEST_F(ProgressoNaTela, TheCertificatePictureIsTheWholeWindowAndTheScreensRead) {
  // The second run of this test does the checks, so this one has nothing left to do.
  if (rerun) return;
  Estaticos::USUARIOEMJOGO = "Ana";
  // Points from 4 to 10, so the sheet shows a mix of passed and failed tasks.
  for (int n = 1; n <= 20; ++n) h->store().setInt(NomesPlayerPrefs::pontos("Ana", n), 4 + n % 7);
  Configuracoes::CAMINHO_SAVE = (pasta / "certificados").string() + "/";
  dynamic_cast<eng::RecordingAppServices*>(h->engine().service<eng::AppServices>())
      ->dateOverride = {2024, 3, 5};
  ASSERT_TRUE(h->loadScene("Print"));
  h->step(2);
  ASSERT_TRUE(h->call("Print", "Print", "Salve"));
  h->step(2);
  const fs::path salvo = pasta / "certificados" / "Ana_5-3-2024.png";
  ASSERT_TRUE(fs::exists(salvo));
  const Foto cert = le(salvo);
  const eng::Vec2 janela = window->drawableSize();
  EXPECT_EQ(cert.w, int(janela.x));
  EXPECT_EQ(cert.h, int(janela.y));
  EXPECT_TRUE(eng::ui::isVisible(*h->find("Canvas/BoxSave")));
  // The picture was taken before the box: no dimming over the sheet, and its texts read.
  EXPECT_GT(escuros(cert, "Canvas/Folha/Titulo"), 400);
  EXPECT_GT(escuros(cert, "Canvas/Folha/Licoes/Licao1/Cidade"), 100);
  const auto topo = eng::ui::rectOnScreen(*h->find("Canvas/Folha")).value();
  // A point on the sheet's middle line, 60 pixels below its top edge, must be nearly white; a
  // dimming layer in the picture would pull the mean below 235.
  const uint8_t* papel = cert.at(int(topo.center().x), int(topo.min.y) + 60);
  EXPECT_GT(papel[0] + papel[1] + papel[2], 3 * 235) << "the sheet is bright, not under a scrim";
  foto("progress-certificate-saved.png");

  // The other screens, for a person to look at and for their texts to be there.
  Estaticos::LESSON_ESCOLHIDA = 9;
  Estaticos::GAME_ATUAL = 2;
  ASSERT_TRUE(h->loadScene("GameTeste"));
  eng::GameObject* painel = h->engine().instantiate("Titulo");
  const Foto titulo = foto("progress-instruction.png");
  EXPECT_GT(escuros(titulo, "Titulo/Cartao/Enunciado"), 1000);
  // The panel is taken away first, or the next picture would show it over the tester screen.
  h->engine().destroy(painel);
  const Foto teste = foto("progress-tester.png");
  EXPECT_GT(escuros(teste, "Canvas/Cartao/Titulo"), 200);
  Estaticos::GAME_ATUAL = 1;
  // Lesson 9 task 1 has a stored best of 4 + 9 % 7 = 6, so with 5 the task is still not passed and
  // the panel asks for another try.
  lumira::ChamaScore(5);
  const Foto falhou = foto("progress-result-try-again.png");
  EXPECT_GT(escuros(falhou, "Score/Cartao/Placar/Pontos"), 300);
  h->engine().destroy(h->find("Score/Cartao")->parent());
  Estaticos::GAME_ATUAL = 2;
  // Task 1 passed and the flight flown: task 2 completes the lesson and shows its medal.
  h->store().setInt(NomesPlayerPrefs::pontos(Estaticos::USUARIOEMJOGO, 9), 8);
  h->store().setInt(NomesPlayerPrefs::voo(Estaticos::USUARIOEMJOGO, 9), 1);
  lumira::ChamaScore(9);
  foto("progress-result-medal.png");
  EXPECT_TRUE(eng::ui::isVisible(*h->find("Score/Cartao/Medalha")));
}

}  // namespace
