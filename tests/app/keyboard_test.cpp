// The real screens driven by the keyboard alone: the order Tab takes, Enter pressing,
// and panels and the message box keeping the keys inside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "core/reflect.h"
#include "shell/dialogo.h"
#include "support/app_harness.h"
#include "ui/ui.h"

namespace {

using lumira::test::AppHarness;

class Keyboard : public ::testing::Test {
 protected:
  eng::ui::UiSystem& ui() { return *h.engine().service<eng::ui::UiSystem>(); }
  void key(const std::string& k, bool shift = false) {
    auto* in = h.engine().service<eng::Input>();
    if (shift) in->keyDown("lshift");
    in->keyDown(k);
    h.step();
    in->keyUp(k);
    if (shift) in->keyUp("lshift");
  }
  std::string focused() {
    auto* o = ui().focusedControl();
    return o ? o->path() : "none";
  }
  // Where Tab goes from here, n times.
  std::vector<std::string> tabs(int n, bool shift = false) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      key("tab", shift);
      out.push_back(focused());
    }
    return out;
  }
  AppHarness h{{false}};
};

using Paths = std::vector<std::string>;

TEST_F(Keyboard, TabTakesEachScreenInReadingOrderAndWraps) {
  struct Case {
    const char* scene;
    double settle;  // seconds until its buttons are shown
    Paths order;
  } cases[] = {
      {"Inicio",
       0.5,
       {"Canvas/Login/Cartao/Usuario", "Canvas/Login/Cartao/Senha", "Canvas/Login/Cartao/BtnLoga",
        "Canvas/Login/Cartao/Usuario"}},
      {"Menu",
       3.5,
       {"Canvas/Btns/Principais/ClicouPlayNew", "Canvas/Btns/Principais/ClicouPlayLoad",
        "Canvas/Btns/Secundarios/ChamaConfig", "Canvas/Btns/Secundarios/ChamaCreditos",
        "Canvas/Btns/Secundarios/ClicouLogout", "Canvas/Btns/Secundarios/Quit",
        "Canvas/Btns/Principais/ClicouPlayNew"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(h.loadScene(c.scene));
    h.advance(c.settle);
    if (!ui().focusRingShown()) {
      EXPECT_EQ(tabs(int(c.order.size())), c.order);
    } else {
      // Someone on the keyboard finds the focus waiting on the first control.
      EXPECT_EQ(focused(), c.order[0]);
      EXPECT_EQ(tabs(int(c.order.size()) - 1), Paths(c.order.begin() + 1, c.order.end()));
    }
    EXPECT_EQ(tabs(1, true), Paths{c.order[c.order.size() - 2]});
  }
}

TEST_F(Keyboard, APanelAndTheMessageBoxKeepTheKeysInside) {
  ASSERT_TRUE(h.loadScene("Menu"));
  h.advance(3.5);
  tabs(1);
  ASSERT_EQ(focused(), "Canvas/Btns/Principais/ClicouPlayNew");
  key("return");
  h.advance(0.5);
  // The new-player panel covers the screen: the keys go round its controls only.
  const Paths inside = tabs(6);
  for (const auto& p : inside) EXPECT_EQ(p.rfind("Canvas/PainelNew/", 0), 0u) << p;
  EXPECT_EQ(inside[5], inside[0]) << "five controls, then round again";

  lumira::Dialogo::MENSAGEM("Hello");
  h.step(2);
  EXPECT_EQ(focused(), "Dialogo/Cartao/Botoes/BOK") << "the box takes the focus";
  EXPECT_EQ(tabs(2), (Paths{"Dialogo/Cartao/Botoes/BOK", "Dialogo/Cartao/Botoes/BOK"}));
  key("space");
  h.step(2);
  EXPECT_EQ(h.find("Dialogo"), nullptr) << "Space pressed OK";
  EXPECT_EQ(focused(), inside[0]) << "back where it was in the panel";

  // Closing the panel brings the focus back to the button that opened it.
  for (int i = 0; i < 8 && focused() != "Canvas/PainelNew/Cartao/Botoes/FechaNew"; ++i) key("tab");
  key("return");
  h.advance(0.5);
  EXPECT_EQ(focused(), "Canvas/Btns/Principais/ClicouPlayNew");
}

TEST_F(Keyboard, AQuestionOpensOnNoAndEnterAnswersWhatHasTheFocus) {
  ASSERT_TRUE(h.loadScene("Menu"));
  h.advance(3.5);
  tabs(1);
  struct Case {
    int tabsFirst;     // Tabs inside the box before Enter
    const char* said;  // the one answer heard
  } cases[] = {{0, "no"}, {1, "yes"}, {2, "no"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabsFirst);
    std::vector<std::string> said;
    auto resposta = [&said](const char* r) {
      auto e = std::make_shared<eng::Event>();
      e->add([&said, r] { said.push_back(r); });
      return e;
    };
    lumira::Dialogo::EVENTO_SIM = resposta("yes");
    lumira::Dialogo::EVENTO_NAO = resposta("no");
    lumira::Dialogo::MENSAGEM(lumira::Dialogo::DLG_SAI);
    h.step(2);
    EXPECT_EQ(focused(), "Dialogo/Cartao/Botoes/BNo") << "a stray Enter never confirms";
    tabs(c.tabsFirst);
    key("return");
    h.step(2);
    EXPECT_EQ(said, std::vector<std::string>{c.said}) << "one press, one answer";
    EXPECT_EQ(h.find("Dialogo"), nullptr);
  }
}

}  // namespace
