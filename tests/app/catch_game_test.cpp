// Falling words on the real Practice_Catch scene: the catching box moved as a student moves
// it (pointer drag, click on the field, arrow keys), the words falling under the scene's
// 2D physics, the engine clock stepped by 1/60 s.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app.h"
#include "data/file_factory.h"
#include "exercises/fall/palavras_caindo.h"
#include "physics2d/body.h"
#include "physics2d/physics2d.h"
#include "platform/input.h"
#include "support/exercise_play.h"
#include "support/spoiled_scene.h"
#include "ui/rect_transform.h"
#include "ui/ui_system.h"

namespace {

using lumira::Principal_Game10_2;
using lumira::Resposta;
using lumira::Resultado;

// Whether each phrase goes with the key word, as the course content says (not as the scene
// or the controller has it).
std::map<std::string, bool> conteudo() {
  std::ifstream in(lumira::test::assetsDir() / "content" / "Practice_Catch.json");
  const auto doc = nlohmann::json::parse(in);
  std::map<std::string, bool> out;
  for (const auto& t : doc["turns"]) out[t["phrase"].get<std::string>()] = t["goes"].get<bool>();
  return out;
}

class Catch : public lumira::test::ExercisePlay {
 protected:
  void SetUp() override { openScene("Practice_Catch", 0, 0, Resultado::Destino::Pratica); }
  Principal_Game10_2* game() { return h.engine().scene().findFirst<Principal_Game10_2>(); }
  eng::GameObject& box(int i) { return *h.findAny("Canvas/Palavras/Palavras" + std::to_string(i)); }
  std::string word(int i) {
    return eng::ui::labelText(
        *h.findAny("Canvas/Palavras/Palavras" + std::to_string(i) + "/Texto"));
  }
  bool falling(int i) {
    auto* b = box(i).get<eng::physics2d::Body2D>();
    return box(i).activeInHierarchy() && b->simulated && b->velocity().y < -1;
  }
  eng::ui::UiSystem* ui() { return h.engine().system<eng::ui::UiSystem>(); }
  // A pointer drag of the catching box to a window point, in a few frames.
  void dragBox(eng::Vec2 to) {
    const eng::Vec2 from = eng::ui::screenCenter(*h.findAny("Canvas/Caixa"));
    ui()->pointerDown(from);
    for (int i = 1; i <= 8; ++i) {
      ui()->pointerMove(from + (to - from) * (float(i) / 8));
      h.step();
    }
    ui()->pointerUp(to);
    h.step();
  }
  // The word of the lowest falling box ("" when none falls).
  std::string turnWord() {
    int vez = -1;
    for (int i = 0; i < 5; ++i)
      if (falling(i) && (vez < 0 || box(i).position().y < box(vez).position().y)) vez = i;
    return vez < 0 ? "" : word(vez);
  }
  // Watches every frame which word boxes went, and where: a box meets the floor with its
  // foot at the floor's top, so one that vanished higher up (or there, beside the
  // catching box) was caught. The game's own
  // verdict is not used.
  struct Contato {
    std::string palavra;
    bool pega;
    int errosDepois;
  };
  void observe() {
    const float chao = h.findAny("Canvas/Chao")->position().y + 40;  // its top
    for (int i = 0; i < 5; ++i) {
      eng::GameObject& b = box(i);
      const bool ativa = b.activeInHierarchy() && b.get<eng::physics2d::Body2D>()->simulated;
      if (ativa) {
        palavra_[i] = word(i);
      } else if (era_[i] && game()->Nivel > int(contatos.size())) {
        // A hidden box keeps the place of its contact; it is 66 high about its centre.
        // At the floor and at the catching box's side in one step, the catching box wins.
        const eng::GameObject& caixa = *h.findAny("Canvas/Caixa");
        const float dx = std::abs(b.position().x - caixa.position().x);
        const float lado = (230 + caixa.get<eng::ui::RectTransform>()->rect().size.x) / 2;
        const bool pega = b.position().y - 33 > chao + 1 || dx < lado + 30;
        contatos.push_back({palavra_[i], pega, game()->Erros});
      }
      era_[i] = ativa;
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      h.step();
      observe();
    }
  }
  bool until(const std::function<bool()>& pred, double seconds) {
    return h.runUntil(
        [&] {
          observe();
          return pred();
        },
        seconds);
  }
  // The next answer as a student gives it: 'C' catch the lowest falling word, 'L' let it
  // fall, 'R' the right move for it and 'W' the wrong one (by the course content); with
  // byClick a click on the field instead of a drag. Waits for a contact.
  void play(char how, bool byClick = false) {
    const int before = game()->Nivel;
    ASSERT_TRUE(until([&] { return accepts() || game()->encerrado(); }, 30));
    if (game()->encerrado()) return;
    const std::string w = turnWord();
    const bool goes = content_.count(w) && content_.at(w);
    const bool catchIt = how == 'C' || (how == 'R' && goes) || (how == 'W' && !goes);
    const std::vector<Resposta> rs = game()->respostas();
    ASSERT_EQ(rs.size(), 2u);
    // The first answer puts the box under the falling word, the second out of its way.
    const Resposta& r = catchIt ? rs[0] : rs[1];
    if (byClick) {
      EXPECT_NE(ui()->click(*r.clique), nullptr);
    } else {
      const eng::Vec2 from = eng::ui::screenCenter(*h.findAny("Canvas/Caixa"));
      ui()->pointerDown(from);
      for (int i = 1; i <= 8; ++i) {
        ui()->pointerMove(from + (*r.para - from) * (float(i) / 8));
        frames(1);
      }
      ui()->pointerUp(*r.para);
    }
    frames(1);
    ASSERT_TRUE(until([&] { return game()->Nivel != before; }, 8)) << "no contact came";
  }
  // Each contact watched was judged an error exactly when the content says the word goes
  // the other way; the errors in all.
  int checkVerdicts() {
    int erros = 0;
    for (size_t k = 0; k < contatos.size() && k < 14; ++k) {
      const Contato& c = contatos[k];
      EXPECT_TRUE(content_.count(c.palavra)) << "\"" << c.palavra << "\" is no phrase";
      const bool erro = content_.count(c.palavra) && c.pega != content_.at(c.palavra);
      erros += erro;
      EXPECT_EQ(c.errosDepois, erros) << "contact " << k + 1 << ": \"" << c.palavra << "\" "
                                      << (c.pega ? "caught" : "let fall");
    }
    return erros;
  }
  std::vector<Contato> contatos;
  float boxX() {
    return h.findAny("Canvas/Caixa")->get<eng::ui::RectTransform>()->anchoredPosition.x;
  }

  const std::map<std::string, bool> content_ = conteudo();
  std::string palavra_[5];
  bool era_[5] = {false, false, false, false, false};
};

// A run played contact by contact ('C' catch the word, 'L' let it fall): each of the first
// 14 contacts is an error exactly when the content says the other way, the 15th ends the
// game unjudged, and the points are 10 − errors, never below 0.
class CatchRuns : public Catch, public ::testing::WithParamInterface<const char*> {};

TEST_P(CatchRuns, JudgeEveryContactByTheContentAndEndAtTheFifteenth) {
  const std::string jogada = GetParam();
  for (size_t k = 0; k < 14 && game()->Nivel < 14; ++k) {
    SCOPED_TRACE("answer " + std::to_string(k + 1));
    play(jogada[k % jogada.size()]);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_FALSE(game()->encerrado()) << "the fifteenth contact ends it, not the fourteenth";
  ASSERT_TRUE(until([&] { return game()->encerrado(); }, 20)) << "the last word never landed";
  EXPECT_EQ(game()->Nivel, 15);
  ASSERT_EQ(contatos.size(), 15u);
  const int erros = checkVerdicts();
  EXPECT_EQ(game()->Erros, erros) << "the last contact is not judged";
  if (jogada == "R") {
    EXPECT_EQ(erros, 0);
  }
  if (jogada == "W") {
    EXPECT_EQ(erros, 14);
  }
  h.advance(3);
  const int pontos = std::max(0, 10 - erros);  // 14 misjudged words: 0, not -4
  EXPECT_EQ(lumira::Estaticos::PontosAtual, pontos);
  EXPECT_EQ(shownPoints(), std::to_string(pontos));
  EXPECT_EQ(resultPanels(), 1);
}

INSTANTIATE_TEST_SUITE_P(Strategies, CatchRuns,
                         ::testing::Values("R",  // every word right: 10
                                           "W",  // every word wrong: 0
                                           "C",  // catch everything: the wrong words cost
                                           "L",  // let everything fall: the right ones do
                                           "RRW", "CLLCR"));

TEST_F(Catch, TheFirstFiveFallThreeSecondsApartAndEveryRunEnds) {
  // Nobody moves the box: the words it happens to stand under are caught, the rest fall.
  // The first contact's feedback (2 s) covers a scheduled release; that word still falls.
  std::vector<double> solta(5, -1);
  bool soltaNoFeedback = false;
  const double inicio = h.engine().clock().time;
  ASSERT_TRUE(h.runUntil(
      [&] {
        for (int i = 0; i < 5; ++i)
          if (solta[size_t(i)] < 0 && box(i).get<eng::physics2d::Body2D>()->simulated) {
            solta[size_t(i)] = h.engine().clock().time - inicio;
            soltaNoFeedback = soltaNoFeedback || !game()->PodeDescer;
          }
        return game()->encerrado();
      },
      200))
      << "the run never ended (" << game()->Nivel << " contacts)";
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(solta[size_t(i)], 3.0 * (i + 1), 0.05) << "box " << i;
  EXPECT_TRUE(soltaNoFeedback) << "no release came during a feedback: the case is not covered";
  EXPECT_EQ(game()->Nivel, 15);
}

TEST_F(Catch, AContactSoundsAtOnceAndTheBoxReturnsWithTheNextWordTwoSecondsLater) {
  ASSERT_TRUE(h.runUntil([&] { return accepts(); }, 30));
  int n = -1;
  for (int i = 0; i < 5; ++i)
    if (falling(i)) n = i;
  ASSERT_EQ(n, 0) << "the first box falls first";
  const std::string w = word(0);
  const bool vai = conteudo().at(w);
  audio()->clearPlayed();
  dragBox(*game()->respostas()[0].para);  // under it
  ASSERT_TRUE(h.runUntil([&] { return game()->Nivel == 1; }, 8));
  EXPECT_FALSE(box(0).activeInHierarchy()) << "a caught word goes";
  EXPECT_EQ(audio()->playedClips(), std::vector<std::string>{vai ? "acerto" : "erro"});
  EXPECT_FALSE(game()->PodeDescer);
  eng::GameObject* marca = h.find("Marca");
  ASSERT_NE(marca, nullptr) << "the right/wrong mark shows";
  EXPECT_EQ(h.findAny("Marca/Certo")->activeSelf(), vai);
  h.advance(1.95);
  EXPECT_FALSE(box(0).activeInHierarchy());
  h.advance(0.1);
  EXPECT_TRUE(box(0).activeInHierarchy());
  EXPECT_TRUE(game()->PodeDescer);
  EXPECT_EQ(game()->numPalavras, 5);
  EXPECT_EQ(word(0), game()->Palavras[5]) << "the sixth word";
  EXPECT_GT(box(0).position().y, 720) << "back above the top of the window";
}

// The game's limits are −510 and 515; on the 1280-unit field the whole box (270 wide) stays
// 16 units inside its edges, at ±489.
TEST_F(Catch, TheBoxStaysWithinItsLimitsHoweverItIsMoved) {
  constexpr float kEsquerda = -489, kDireita = 489;
  auto* ui = this->ui();
  const eng::Vec2 c = eng::ui::screenCenter(*h.findAny("Canvas/Caixa"));
  struct Caso {
    const char* como;
    std::function<void()> move;
    float x;
  };
  const std::vector<Caso> casos = {
      {"dragged far left",
       [&] {
         dragBox({-400, c.y});
       },
       kEsquerda},
      {"dragged far right",
       [&] {
         dragBox({2000, c.y});
       },
       kDireita},
      {"clicked at the left edge",
       [&] {
         ui->click({2, c.y - 200});
         h.advance(1);
       },
       kEsquerda},
      {"right arrow held",
       [&] {
         auto* in = h.engine().service<eng::Input>();
         in->keyDown("right");
         h.advance(3);
         in->keyUp("right");
         h.step();
       },
       kDireita},
      {"A held",
       [&] {
         auto* in = h.engine().service<eng::Input>();
         in->keyDown("a");
         h.advance(3);
         in->keyUp("a");
         h.step();
       },
       kEsquerda},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.como);
    k.move();
    EXPECT_FLOAT_EQ(boxX(), k.x);
  }
  // A click on the field sends the box there, gliding.
  ui->click({c.x, c.y - 200});
  h.step();
  EXPECT_GT(boxX(), kEsquerda);
  EXPECT_LT(boxX(), -100) << "it glides, not jumps";
  h.advance(1);
  EXPECT_NEAR(boxX(), 0, 2);
}

// At its limits the whole box stays inside the window, a margin from its edges, on every
// window shape (the field is the 1280-unit width, or wider on a wider window); where the
// field is wide enough the game's own limits hold.
TEST_F(Catch, AtItsLimitsTheBoxStaysAMarginInsideTheWindow) {
  auto* in = h.engine().service<eng::Input>();
  struct Caso {
    eng::Vec2 janela;
    float esquerda, direita;  // the limits there
  };
  for (const Caso& c :
       {Caso{{1280, 720}, -489, 489}, Caso{{800, 600}, -489, 489}, Caso{{1024, 768}, -489, 489},
        Caso{{600, 800}, -489, 489}, Caso{{1920, 1080}, -489, 489}, Caso{{2560, 720}, -510, 515}}) {
    SCOPED_TRACE(std::to_string(int(c.janela.x)) + "x" + std::to_string(int(c.janela.y)));
    ui()->setWindowSize(c.janela);
    h.step();
    const float escala = std::min(c.janela.x / 1280, c.janela.y / 720);
    const float margem = Principal_Game10_2::kMargem * escala - 0.5f;
    for (const char* tecla : {"left", "right"}) {
      in->keyDown(tecla);
      h.advance(2.5);
      in->keyUp(tecla);
      h.step();
      EXPECT_FLOAT_EQ(boxX(), std::string(tecla) == "left" ? c.esquerda : c.direita) << tecla;
      const auto r = eng::ui::rectOnScreen(*h.findAny("Canvas/Caixa"));
      ASSERT_TRUE(r);
      EXPECT_GE(r->min.x, margem) << tecla;
      EXPECT_LE(r->max.x, c.janela.x - margem) << tecla;
    }
  }
}

TEST_F(Catch, WordBoxesPassingEachOtherAreNoContact) {
  ASSERT_TRUE(h.runUntil([&] { return falling(0) && falling(1); }, 10));
  const int nivel = game()->Nivel;
  box(1).setPosition(box(0).position());  // box 1 right onto box 0
  h.step(3);
  EXPECT_EQ(game()->Nivel, nivel);
  EXPECT_TRUE(box(0).activeInHierarchy());
  EXPECT_TRUE(box(1).activeInHierarchy());
}

TEST_F(Catch, AfterTheEndNothingIsJudgedAndTheBarStillWorks) {
  // Quitting works while words fall and during a feedback (the bar is over everything).
  ASSERT_TRUE(h.runUntil([&] { return !game()->PodeDescer; }, 30));
  ASSERT_TRUE(eng::ui::click(h.engine(), *h.findAny("BarraFixa/BtnInstrucoes")));
  h.step();
  EXPECT_NE(h.find("Titulo"), nullptr);
  h.engine().destroy(h.find("Titulo"));
  h.step();
  game()->finaliza();
  h.step();
  const int erros = game()->Erros, nivel = game()->Nivel;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(box(i).activeInHierarchy());
  h.advance(20);
  EXPECT_EQ(game()->Nivel, nivel);
  EXPECT_EQ(game()->Erros, erros);
  EXPECT_EQ(resultPanels(), 1);
}

TEST_F(Catch, TheWholeGamePlaysWithClicksOnly) {
  for (int k = 0; k < 14 && game()->Nivel < 14; ++k) {
    SCOPED_TRACE("answer " + std::to_string(k + 1));
    play('R', true);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(until([&] { return game()->encerrado(); }, 20));
  EXPECT_EQ(checkVerdicts(), 0);
  EXPECT_EQ(game()->Erros, 0);
}

// scene-lint on Practice_Catch spoiled the ways a content or layout edit could spoil it.
using lumira::test::Estrago;

nlohmann::json& filho(nlohmann::json& no, const std::string& nome) {
  for (auto& c : no["children"])
    if (c.value("name", "") == nome) return c;
  throw std::runtime_error("no " + nome);
}
nlohmann::json& canvas(nlohmann::json& cena) {
  for (auto& o : cena["objects"])
    if (o.value("name", "") == "Canvas") return o;
  throw std::runtime_error("no canvas");
}
nlohmann::json& componente(nlohmann::json& no, const std::string& tipo) {
  for (auto& c : no["components"])
    if (c.value("type", "") == tipo) return c;
  throw std::runtime_error("no " + tipo);
}
nlohmann::json& controle(nlohmann::json& cena) {
  return componente(filho(canvas(cena), "Caixa"), "Principal_Game10_2");
}

class CatchLint : public ::testing::TestWithParam<Estrago> {
 protected:
  lumira::test::SpoiledScene cena{"Practice_Catch"};
};

TEST_P(CatchLint, ReportsTheSpoiledScene) {
  EXPECT_TRUE(cena.reports(GetParam(), "Canvas/Caixa", "Principal_Game10_2"));
}

TEST_F(CatchLint, TheRealSceneIsClean) {
  EXPECT_EQ(cena.check(nullptr), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, CatchLint,
    ::testing::Values(
        Estrago{"one word short", [](auto& s) { controle(s)["Palavras"].erase(3); },
                "the scene gives 14 words; the game plays 15"},
        Estrago{"a wrong word that never falls",
                [](auto& s) { controle(s)["PalavrasErradas"].push_back("make a"); },
                "\"make a\" in PalavrasErradas is none of the words"},
        Estrago{"a box without its trigger area",
                [](auto& s) {
                  auto& b = filho(filho(canvas(s), "Palavras"), "Palavras2");
                  componente(b, "BoxShape2D")["trigger"] = false;
                },
                "word box Canvas/Palavras/Palavras2 needs a body and a trigger area to fall "
                "with"},
        Estrago{"a box renamed",
                [](auto& s) {
                  filho(filho(canvas(s), "Palavras"), "Palavras4")["name"] = "Palavra4";
                  controle(s)["FundoPalavras"][4] = "Canvas/Palavras/Palavra4";
                  controle(s)["EscritaPalavras"][4] = "Canvas/Palavras/Palavra4/Texto";
                },
                "word box Canvas/Palavras/Palavra4 needs its Colisor_Game10_2 and the name "
                "Palavras4"},
        Estrago{"a floor nothing lands on",
                [](auto& s) { filho(canvas(s), "Chao")["components"].erase(1); },
                "the floor Canvas/Chao needs a shape"}),
    [](const auto& info) { return lumira::test::nomeDeTeste(info.param.como); });

}  // namespace
