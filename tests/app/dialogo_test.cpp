// The message box through the real "Dialogo" template: what it shows, what each
// answer calls, and how the shared slots behave; the interface texts and languages.
#include "shell/dialogo.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/input.h"
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/window.h"
#include "render/gl_renderer.h"
#include "shell/dlg_tela.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "support/on_screen.h"
#include "support/screen_app.h"
#include "ui/ui.h"

namespace {

using lumira::Dialogo;
using lumira::Estaticos;
using lumira::test::AppHarness;

// An event that counts its calls.
std::shared_ptr<eng::Event> contador(int& n) {
  // The listener holds a reference to n, so the counter must live for as long as the event can
  // still be invoked. The slots are statics and can outlast a local variable.
  auto e = std::make_shared<eng::Event>();
  e->add([&n] { ++n; });
  return e;
}

class MessageBox : public ::testing::Test {
 protected:
  // Opens a box and lets the UI lay it out.
  eng::GameObject* abre(const std::string& texto) {
    Dialogo::MENSAGEM(texto);
    h.step();
    return caixa();
  }
  eng::GameObject* caixa() { return h.find("Dialogo"); }
  // A missing box or button counts as not visible, so the checks need no null test of their own.
  bool visivel(eng::GameObject* box, const char* botao) {
    eng::GameObject* b = box ? box->child(std::string("Cartao/Botoes/") + botao) : nullptr;
    return b && eng::ui::isVisible(*b);
  }
  // Presses a button of the box through the UI's hit test, as a player would.
  void aperta(eng::GameObject* box, const char* botao) {
    // An ASSERT in a helper leaves only the helper, not the test that called it. The frame at the
    // end lets the answered box go before the test looks again.
    eng::GameObject* b = box->child(std::string("Cartao/Botoes/") + botao);
    ASSERT_NE(b, nullptr) << botao;
    ASSERT_TRUE(eng::ui::click(h.engine(), *b)) << botao << " did not take the press";
    h.step();
  }
  bool slotsVazios() { return !Dialogo::EVENTO_SIM && !Dialogo::EVENTO_NAO && !Dialogo::EVENTO_OK; }

  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(MessageBox, EnterAndEscapeAnswerNoToAQuestionAndOkToAMessage) {
  // The keys go in through the input service, with one frame after the press and one after the
  // release, so that the UI sees both changes separately.
  auto* input = h.engine().service<eng::Input>();
  ASSERT_NE(input, nullptr);
  for (const char* tecla : {"return", "escape"}) {
    SCOPED_TRACE(tecla);
    int sim = 0, nao = 0, ok = 0;
    Dialogo::EVENTO_SIM = contador(sim);
    Dialogo::EVENTO_NAO = contador(nao);
    eng::GameObject* box = abre("Delete Ana and all of Ana's progress?");
    ASSERT_NE(box, nullptr);
    // No is the button that looks like the one to press.
    EXPECT_EQ(eng::ui::labelText(*box->child("Cartao/Botoes/BNo")), "No");
    input->keyDown(tecla);
    h.step();
    input->keyUp(tecla);
    h.step();
    EXPECT_EQ(caixa(), nullptr);
    // The question deletes a player, so a key pressed in passing must lead to the harmless answer.
    // Only a press on the Yes button confirms.
    EXPECT_EQ(sim, 0) << "a key never confirms";
    EXPECT_EQ(nao, 1);

    // Two boxes are open with one action in the shared slot. The key must answer the upper box
    // alone, so the action runs once and the box left is the lower one, recognised by its text.
    Dialogo::EVENTO_OK = contador(ok);
    abre(Dialogo::SEM_INTERNET);
    Dialogo::MENSAGEM("a second box, on top");
    h.step();
    input->keyDown(tecla);
    h.step();
    input->keyUp(tecla);
    h.step();
    EXPECT_EQ(ok, 1) << "one key answers one box";
    ASSERT_NE(caixa(), nullptr);
    EXPECT_EQ(eng::ui::labelText(*caixa()->child("Cartao/DiaTXT")), "Internet Error");
    aperta(caixa(), "BOK");
    h.step();
  }
}

TEST_F(MessageBox, PlainMessageShowsItsTextWithOnlyOkAndOkJustCloses) {
  eng::GameObject* box = abre(Dialogo::SEM_INTERNET);
  ASSERT_NE(box, nullptr);
  // DLG gives the text of the message just opened, the same text that the label must show.
  EXPECT_EQ(Dialogo::DLG(), "Internet Error");
  eng::GameObject* texto = box->child("Cartao/DiaTXT");
  ASSERT_NE(texto, nullptr);
  EXPECT_TRUE(eng::ui::isVisible(*texto));
  EXPECT_EQ(eng::ui::labelText(*texto), "Internet Error");
  EXPECT_TRUE(visivel(box, "BOK"));
  EXPECT_FALSE(visivel(box, "BYes"));
  EXPECT_FALSE(visivel(box, "BNo"));
  EXPECT_EQ(eng::ui::labelText(*box->child("Cartao/Botoes/BOK")), "OK");

  aperta(box, "BOK");
  EXPECT_EQ(caixa(), nullptr);
  EXPECT_TRUE(slotsVazios());
  // No first scene was loaded, so the box was the only root object and nothing may remain.
  EXPECT_EQ(h.engine().scene().roots().size(), 0u) << "the box leaves nothing behind";
}

TEST_F(MessageBox, BoxCoversTheScreenAndCatchesPressesMeantForWhatIsBelow) {
  // A button of the screen under the box must not be reachable while it is open.
  eng::GameObject* fundo = h.engine().createObject("Tela");
  fundo->add<eng::ui::Canvas>();
  auto* tela = h.engine().instantiate("Ui/Button", {}, eng::Quat(1, 0, 0, 0), fundo);
  ASSERT_NE(tela, nullptr);
  int cliques = 0;
  tela->get<eng::ui::Button>()->onClick.add([&] { ++cliques; });
  h.step();
  // Proves first that the button can be pressed. Without this, the refusal after the box opens
  // could have some other cause.
  ASSERT_TRUE(eng::ui::click(h.engine(), *tela));
  ASSERT_EQ(cliques, 1);
  abre(Dialogo::LOGIN_ERRADO);
  EXPECT_FALSE(eng::ui::click(h.engine(), *tela));
  EXPECT_EQ(cliques, 1);
}

TEST_F(MessageBox, OkWithAnActionInvokesItOnceThenPlainOkIsPlainAgain) {
  int ok = 0;
  Dialogo::EVENTO_OK = contador(ok);
  eng::GameObject* box = abre(Dialogo::DLG_COMPLETOU);
  EXPECT_TRUE(visivel(box, "BOK"));
  EXPECT_FALSE(visivel(box, "BYes"));
  EXPECT_FALSE(visivel(box, "BNo"));
  aperta(box, "BOK");
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(slotsVazios());
  EXPECT_EQ(caixa(), nullptr);

  // This box opens with no slot set. If the earlier answer had not emptied them, ok would become 2
  // here.
  aperta(abre(Dialogo::DLG_TRY), "BOK");
  EXPECT_EQ(ok, 1) << "the action belonged to the first box only";
}

TEST_F(MessageBox, EachAnswerCallsItsOwnHandlerAndTheNextMessageShowsOkAgain) {
  struct Caso {
    const char* botao;
    int sim, nao;
  } casos[] = {{"BYes", 1, 0}, {"BNo", 0, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.botao);
    int sim = 0, nao = 0, ok = 0;
    // All three slots are filled. Yes and No hide the OK button, and its handler must not run, yet
    // its slot has to be emptied along with the others.
    Dialogo::EVENTO_SIM = contador(sim);
    Dialogo::EVENTO_NAO = contador(nao);
    Dialogo::EVENTO_OK = contador(ok);
    eng::GameObject* box = abre(Dialogo::DELET_USUAIO);
    EXPECT_TRUE(visivel(box, "BYes"));
    EXPECT_TRUE(visivel(box, "BNo"));
    EXPECT_FALSE(visivel(box, "BOK"));
    EXPECT_EQ(eng::ui::labelText(*box->child("Cartao/Botoes/BYes")), "Yes");
    EXPECT_EQ(eng::ui::labelText(*box->child("Cartao/Botoes/BNo")), "No");
    aperta(box, c.botao);
    EXPECT_EQ(sim, c.sim);
    EXPECT_EQ(nao, c.nao);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(slotsVazios());
    EXPECT_EQ(caixa(), nullptr);

    eng::GameObject* seguinte = abre(Dialogo::USUARIO_EXISTE);
    EXPECT_TRUE(visivel(seguinte, "BOK"));
    EXPECT_FALSE(visivel(seguinte, "BYes"));
    EXPECT_FALSE(visivel(seguinte, "BNo"));
    aperta(seguinte, "BOK");
    // Exactly one handler has run over both boxes: the one for the button pressed on the first.
    // The OK of the second box adds nothing.
    EXPECT_EQ(sim + nao + ok, 1);
  }
}

TEST_F(MessageBox, ButtonsFollowWhichSlotsAreSetEvenWithoutListeners) {
  struct Caso {
    bool sim, nao;
    bool yes, no, ok;
  } casos[] = {
      {false, false, false, false, true},
      {true, true, true, true, false},
      {true, false, true, false, false},
      {false, true, false, true, true},
  };
  // The table follows three rules: Yes shows when its slot is set, No shows when its slot is set,
  // and OK shows whenever the Yes slot is empty. That is why the last row has both No and OK.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.sim) + "/" + std::to_string(c.nao));
    // These events have no listeners. It is the slot being set that brings the button up, not
    // whether anything would be called.
    if (c.sim) Dialogo::EVENTO_SIM = std::make_shared<eng::Event>();
    if (c.nao) Dialogo::EVENTO_NAO = std::make_shared<eng::Event>();
    eng::GameObject* box = abre(Dialogo::LOGOUT);
    EXPECT_EQ(visivel(box, "BYes"), c.yes);
    EXPECT_EQ(visivel(box, "BNo"), c.no);
    EXPECT_EQ(visivel(box, "BOK"), c.ok);
    // Whatever pair shows, the buttons sit side by side inside the card.
    auto cartao = eng::ui::rectOnScreen(*box->child("Cartao"));
    // Collected in the order in which they stand from left to right, so comparing each one with
    // the one before is enough to find an overlap.
    std::vector<eng::ui::ScreenRect> mostrados;
    for (const char* b : {"BYes", "BOK", "BNo"})
      if (visivel(box, b))
        mostrados.push_back(*eng::ui::rectOnScreen(*box->child(std::string("Cartao/Botoes/") + b)));
    for (size_t i = 0; i < mostrados.size(); ++i) {
      EXPECT_GE(mostrados[i].min.x, cartao->min.x);
      EXPECT_LE(mostrados[i].max.x, cartao->max.x);
      if (i > 0) {
        EXPECT_LE(mostrados[i - 1].max.x, mostrados[i].min.x) << "buttons overlap";
      }
    }
    // True for the first row, with OK alone, and the third, with Yes alone. A lone button must not
    // stay at the place it has in a pair.
    if (mostrados.size() == 1) {
      EXPECT_NEAR(mostrados[0].center().x, cartao->center().x, 1.0) << "a lone button sits centred";
    }
    // OK is not shown in every row, so its answer is given by calling the method directly. It also
    // empties the slots, which the next row needs.
    h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1));
    h.step();
    EXPECT_EQ(caixa(), nullptr);
  }
}

TEST_F(MessageBox, TwoOpenBoxesShareOneSetOfSlotsAndKeepTheirOwnTexts) {
  int sim = 0, nao = 0;
  Dialogo::EVENTO_SIM = contador(sim);
  Dialogo::EVENTO_NAO = contador(nao);
  // Both in one frame: each box keeps the text and question it was opened with.
  Dialogo::MENSAGEM("first");
  Dialogo::MENSAGEM("second");
  h.step();
  std::vector<eng::GameObject*> caixas;
  // A lookup by name gives one object, so the roots are walked to get both boxes in the order in
  // which they were opened.
  for (auto& r : h.engine().scene().roots())
    if (r->name() == "Dialogo") caixas.push_back(r.get());
  ASSERT_EQ(caixas.size(), 2u);
  EXPECT_EQ(eng::ui::labelText(*caixas[0]->child("Cartao/DiaTXT")), "first");
  EXPECT_EQ(eng::ui::labelText(*caixas[1]->child("Cartao/DiaTXT")), "second");
  for (auto* c : caixas) EXPECT_TRUE(visivel(c, "BYes") && visivel(c, "BNo"));

  aperta(caixas[1], "BYes");  // the top one
  EXPECT_EQ(sim, 1);
  EXPECT_TRUE(slotsVazios());
  ASSERT_EQ(caixa(), caixas[0]);
  // The remaining box still shows its question, but the shared slots are already empty. Pressing
  // Yes closes it and calls nothing.
  aperta(caixas[0], "BYes");
  EXPECT_EQ(sim, 1) << "the first answer consumed both boxes' handlers";
  EXPECT_EQ(nao, 0);
  EXPECT_EQ(caixa(), nullptr);
}

TEST_F(MessageBox, OtherAnswersCallNothingButStillEmptyTheSlotsAndClose) {
  // The numbers 0, 4 and -1 belong to no button. All three slots feed the same counter, so a call
  // to any of them would show.
  for (int onde : {0, 4, -1}) {
    SCOPED_TRACE(onde);
    int chamadas = 0;
    Dialogo::EVENTO_SIM = contador(chamadas);
    Dialogo::EVENTO_NAO = contador(chamadas);
    Dialogo::EVENTO_OK = contador(chamadas);
    abre(Dialogo::DLG_SAI);
    ASSERT_TRUE(h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(onde)));
    h.step();
    EXPECT_EQ(chamadas, 0);
    EXPECT_TRUE(slotsVazios());
    EXPECT_EQ(caixa(), nullptr);
  }
}

TEST_F(MessageBox, AHandlerThatAsksTheNextQuestionKeepsTheSlotsItSets) {
  int ok = 0;
  auto sim = std::make_shared<eng::Event>();
  // The handler runs in the middle of an answer and already fills a slot for the next box. The
  // slots must therefore be emptied before the handler is invoked. Emptying them afterwards would
  // wipe out this new OK action, and ok would stay 0.
  sim->add([&] {
    Dialogo::EVENTO_OK = contador(ok);
    Dialogo::MENSAGEM(Dialogo::USUARIO_DMAIS);
  });
  Dialogo::EVENTO_SIM = sim;
  Dialogo::EVENTO_NAO = std::make_shared<eng::Event>();
  aperta(abre(Dialogo::DELET_USUAIO), "BYes");
  eng::GameObject* seguinte = caixa();
  ASSERT_NE(seguinte, nullptr);
  EXPECT_EQ(eng::ui::labelText(*seguinte->child("Cartao/DiaTXT")), Dialogo::USUARIO_DMAIS);
  EXPECT_TRUE(visivel(seguinte, "BOK"));
  EXPECT_FALSE(visivel(seguinte, "BYes")) << "the answered question's slots are gone";
  aperta(seguinte, "BOK");
  EXPECT_EQ(ok, 1);
}

TEST_F(MessageBox, ShownAndAnsweredInOneFrameAnswersOnce) {
  int sim = 0;
  Dialogo::EVENTO_SIM = contador(sim);
  Dialogo::EVENTO_NAO = std::make_shared<eng::Event>();
  Dialogo::MENSAGEM(Dialogo::DLG_SAI);
  auto* tela = h.find("Dialogo")->get<lumira::DlgTela>();
  // No frame has run since the box was opened, so its buttons have not been laid out and the
  // answer is given to the component directly.
  ASSERT_NE(tela, nullptr);
  tela->clicou(2);
  // The box still exists until the next frame, so a second answer can reach it and has to be
  // ignored.
  tela->clicou(2);  // a second press before the box has gone
  h.step();
  EXPECT_EQ(sim, 1);
  EXPECT_EQ(caixa(), nullptr);
  EXPECT_TRUE(slotsVazios());
}

TEST_F(MessageBox, ABoxGoesWithItsSceneAndTakesItsQuestionAlong) {
  int sim = 0;
  Dialogo::EVENTO_SIM = contador(sim);
  Dialogo::EVENTO_NAO = contador(sim);
  abre(Dialogo::DLG_SAI);
  // Loading a scene takes the box away without an answer. The slots have to be emptied then as
  // well, or the next plain message would turn into the old question.
  ASSERT_TRUE(h.loadScene("Menu"));
  EXPECT_EQ(h.findAny("Dialogo"), nullptr);
  EXPECT_TRUE(slotsVazios());
  eng::GameObject* seguinte = abre(Dialogo::SEM_INTERNET);
  EXPECT_TRUE(visivel(seguinte, "BOK"));
  EXPECT_FALSE(visivel(seguinte, "BYes"));
  // Both slots feed this counter, so 0 means that leaving the scene counted neither as Yes nor as
  // No.
  EXPECT_EQ(sim, 0);
}

TEST(InterfaceTexts, AreTheAppsOwnWords) {
  AppHarness h({.loadFirstScene = false});
  // The fields are held by reference next to the exact words expected, so a change of wording must
  // be made in both places.
  struct Caso {
    const std::string& campo;
    const char* texto;
  } casos[] = {
      {Dialogo::LOGIN_ERRADO, "Incorrect username or password"},
      {Dialogo::DLG_Altura, "Change your altitude to "},
      {Dialogo::DLG_TRY, "Try Again..."},
      {Dialogo::SELECTED, "Selected: "},
      {Dialogo::DELET_USUAIO, "Delete selected user?"},
      {Dialogo::USUARIO_DMAIS, "Maximum of six users. Delete one to create another."},
      {Dialogo::DLG_POSICAO, "Watch out! Strong wind"},
      {Dialogo::DLG_CONTA_TEMPO, "Follow the control tower instructions."},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.campo, c.texto);
}

TEST(InterfaceTexts, TutorialTextsInThreeLanguages) {
  AppHarness h({.loadFirstScene = false});
  ASSERT_EQ(Dialogo::DialogosTutos.size(), 14u);
  // Each entry is one string that holds all its languages. traduz picks the part for the current
  // index: 0 for Portuguese, 1 for English, 2 for Spanish.
  const std::string& ultima = Dialogo::DialogosTutos[13];
  struct Caso {
    int idioma;
    const char* texto;
  } casos[] = {
      {0, "text0"},
      {1, "Wait until you are cleared to fly.\nAll control tower instructions must be followed."},
      {2, "text1"},
  };
  for (const Caso& c : casos) {
    Estaticos::IDIOMA = c.idioma;
    EXPECT_EQ(Dialogo::traduz(ultima), c.texto);
  }
  Estaticos::IDIOMA = 0;
  EXPECT_EQ(Dialogo::traduz(Dialogo::DialogosTutos[4]),
            "Use as teclas: \nCtrl para acelerar \nAlt para frear");
  Estaticos::IDIOMA = 2;
  EXPECT_EQ(Dialogo::traduz(Dialogo::DialogosTutos[10]),
            "Vamos a empezar. \nPilote el avión por la pista hasta el área indicada.");

  // Rebuilding replaces the list instead of growing it.
  Dialogo::DialogosTutos.push_back("x");
  // The list has 15 entries at this point, and rebuilding must bring it back to 14.
  Dialogo::CarregaTutos();
  EXPECT_EQ(Dialogo::DialogosTutos.size(), 14u);
}

TEST(InterfaceTexts, LanguageIndexPicksTheVariantAndFallsBackToEnglish) {
  AppHarness h({.loadFirstScene = false});
  struct Caso {
    const char* texto;
    int idioma;
    const char* esperado;
  } casos[] = {
      {"Olá|Hello|Hola", 0, "Olá"},
      {"Olá|Hello|Hola", 1, "Hello"},
      {"Olá|Hello|Hola", 2, "Hola"},
      {"Olá|Hello|Hola", 3, "Hello"},
      {"Olá|Hello|Hola", -1, "Hello"},
      {"a||c", 1, ""},
      {"Only one", 2, "Only one"},
      {"Um|Two", 2, "Two"},
      {"", 1, ""},
  };
  // An index with no matching part falls back to part 1: 3 and -1 give "Hello", and index 2 of
  // "Um|Two" gives "Two". A part that exists but is empty is kept, as in "a||c". A text without
  // separators is returned whole for any index.
  for (const Caso& c : casos) {
    Estaticos::IDIOMA = c.idioma;
    EXPECT_EQ(Dialogo::traduz(c.texto), c.esperado) << c.texto << " @" << c.idioma;
  }
}

TEST(InterfaceTexts, EveryLaunchStartsWithNoMessageAndEmptySlots) {
  {
    // This first run leaves a message text, two filled slots and an emptied tutorial list behind
    // in the statics. It ends with the block, and the second harness must start as if none of that
    // had happened.
    AppHarness h({.loadFirstScene = false});
    Dialogo::MENSAGEM("left over");
    h.step();
    h.call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1));
    h.step();
    // Filled after the box has been answered, because the answer empties the slots.
    Dialogo::EVENTO_SIM = std::make_shared<eng::Event>();
    Dialogo::EVENTO_OK = std::make_shared<eng::Event>();
    Dialogo::DialogosTutos.clear();
  }
  AppHarness h({.loadFirstScene = false});
  EXPECT_EQ(Dialogo::DLG(), "");
  EXPECT_FALSE(Dialogo::EVENTO_SIM || Dialogo::EVENTO_NAO || Dialogo::EVENTO_OK);
  EXPECT_EQ(Dialogo::DialogosTutos.size(), 14u);
}

// On a real screen: the box reads centred over a dimmed screen. Without a display the
// test runs itself again under a private X server; LUMIRA_RENDER_SHOTS=folder keeps
// the pictures for a person to look at.
class MessageBoxOnScreen : public lumira::test::OnScreenTest {
 protected:
  MessageBoxOnScreen() : OnScreenTest("dialogo") {}
  void SetUp() override {
    OnScreenTest::SetUp();
    // If the screen is not ready, nothing is built and the engine is not touched.
    if (!ready()) return;
    eng::Engine& e = h->engine();
    // A screen for the box to sit over.
    eng::GameObject* tela = e.createObject("Tela");
    tela->add<eng::ui::Canvas>();
    auto* fundo = e.createObject("Fundo", tela)->add<eng::ui::Panel>();
    // A known light colour that the test looks for at a corner of the picture: finding it
    // unchanged means that the box did not dim the screen behind it.
    fundo->color = eng::Color::rgba8(0xEA, 0xF5, 0xFC);
    fundo->object().add<eng::ui::RectTransform>()->stretch();
    e.instantiate("Ui/Title", {}, eng::Quat(1, 0, 0, 0), tela)
        ->get<eng::ui::RectTransform>()
        ->anchoredPosition = {0, 290};
    e.instantiate("Ui/Button", {}, eng::Quat(1, 0, 0, 0), tela)
        ->get<eng::ui::RectTransform>()
        ->anchoredPosition = {-440, -290};
  }
  // Window pixels of an object's rectangle.
  eng::ui::ScreenRect onde(const char* caminho) {
    // A missing object fails the test and gives an empty rectangle, so the pixel counts made with
    // it come out as 0.
    eng::GameObject* o = h->find(caminho);
    EXPECT_NE(o, nullptr) << caminho;
    return o ? eng::ui::rectOnScreen(*o).value_or(eng::ui::ScreenRect{}) : eng::ui::ScreenRect{};
  }
  // Each channel may differ by up to tol, which absorbs small differences in drawing. For 0x3E,
  // which is 62, values from 52 to 72 are accepted.
  static bool perto(const uint8_t* p, int r, int g, int b, int tol = 10) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }
  // Pixels of the navy body text inside a rectangle.
  static int escuros(const Foto& f, const eng::ui::ScreenRect& r) {
    // A pixel counts when its three channels add up to less than 330, an average below 110. The
    // light card behind the text is far above that.
    int n = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
      for (int x = int(r.min.x); x < int(r.max.x); ++x) {
        const uint8_t* p = f.at(x, y);
        n += p[0] + p[1] + p[2] < 3 * 110;
      }
    return n;
  }
};

TEST_F(MessageBoxOnScreen, PlainMessageAndQuestionReadCentredOverADimmedScreen) {
  if (rerun) return;
  Dialogo::MENSAGEM(Dialogo::USUARIO_DMAIS);
  const Foto plain = foto("dialogo-ok.png");
  ASSERT_EQ(plain.w, 1280);
  // The picture is 1280 pixels wide, so a centred card has its middle at 640.
  const auto cartao = onde("Dialogo/Cartao");
  EXPECT_NEAR(cartao.center().x, 640, 1);
  EXPECT_NEAR(cartao.center().y, 360, 1);
  // The screen behind is dimmed, the card is the theme's surface, the text is there.
  EXPECT_FALSE(perto(plain.at(20, 20), 0xEA, 0xF5, 0xFC)) << "the screen behind is not dimmed";
  EXPECT_TRUE(perto(plain.at(int(cartao.min.x) + 30, int(cartao.center().y)), 0xFF, 0xFB, 0xF3));
  EXPECT_GT(escuros(plain, onde("Dialogo/Cartao/DiaTXT")), 500);
  const auto ok = onde("Dialogo/Cartao/Botoes/BOK");
  // Taken 12 pixels in from the left edge, which is inside the button but clear of the label in
  // its middle.
  EXPECT_TRUE(perto(plain.at(int(ok.min.x) + 12, int(ok.center().y)), 0x3E, 0x9F, 0xE0));
  // Closes the first box, so that the paths below lead to the question. The slots are filled only
  // after this, since the answer would empty them.
  h->call("Dialogo", "DlgTela", "clicou", eng::EventArg::ofInt(1));

  Dialogo::EVENTO_SIM = std::make_shared<eng::Event>();
  Dialogo::EVENTO_NAO = std::make_shared<eng::Event>();
  Dialogo::MENSAGEM(Dialogo::LOGOUT);
  const Foto pergunta = foto("dialogo-sim-nao.png");
  const auto sim = onde("Dialogo/Cartao/Botoes/BYes");
  const auto nao = onde("Dialogo/Cartao/Botoes/BNo");
  // No is the filled button (the answer Enter gives), Yes the outlined one.
  EXPECT_TRUE(perto(pergunta.at(int(nao.min.x) + 12, int(nao.center().y)), 0x3E, 0x9F, 0xE0));
  // Taken at the middle of the button but near its top, above the label, so that it shows the fill
  // and not a letter.
  EXPECT_TRUE(perto(pergunta.at(int(sim.center().x), int(sim.min.y) + 20), 0xFF, 0xFF, 0xFF));
  // The two buttons may differ in width, so it is the midpoint between their centres that is
  // compared with the middle of the window.
  EXPECT_NEAR((sim.center().x + nao.center().x) / 2, 640, 1) << "the pair sits centred";
  EXPECT_GT(escuros(pergunta, onde("Dialogo/Cartao/DiaTXT")), 300);
}

}  // namespace
