// After the settings' logout restarts the app at the splash, the sign-in form takes
// typing at once: nothing of the old screens' keyboard state survives the restart.
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "store/settings_store.h"
#include "support/app_harness.h"
#include "ui/input_field.h"
#include "ui/ui.h"

namespace {

using lumira::test::AppHarness;

class TypingAfterLogout : public ::testing::Test {
 protected:
  void aperta(const std::string& caminho) {
    eng::GameObject* o = h.findAny(caminho);
    ASSERT_NE(o, nullptr) << caminho;
    ASSERT_TRUE(eng::ui::click(h.engine(), *o)) << caminho;
    h.step(2);
  }
  eng::Input& input() { return *h.engine().service<eng::Input>(); }
  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(TypingAfterLogout, TheSignInFormTakesTypingWhateverKeysWereDownBeforeTheRestart) {
  // Held when Yes was pressed: a shortcut's Ctrl, or a key whose release the app missed.
  for (const char* tecla : {"", "lctrl", "rctrl", "return"}) {
    SCOPED_TRACE(tecla);
    h.store().setString("usuario", "aluno7");
    ASSERT_TRUE(h.loadScene("Menu"));
    h.advance(3.5);
    aperta("ChamaConfig");
    aperta("Config/Cartao/Logout");
    if (*tecla) input().keyDown(tecla);
    aperta("Dialogo/Cartao/Botoes/BYes");
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "Inicio"; }, 3.0));
    h.step(2);
    aperta("Canvas/Login/Cartao/Usuario");
    input().text("demo");
    h.step();
    EXPECT_EQ(h.get<eng::ui::InputField>("Canvas/Login/Cartao/Usuario")->text, "demo");
    if (*tecla) input().keyUp(tecla);
  }
}

}  // namespace
