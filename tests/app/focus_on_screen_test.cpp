// On a real screen: the focus ring round the control the keys reached, gone once the
// pointer is used, and a picked-up piece drawn lifted with its warm ring. Without a
// display the test runs itself again under a private X server; LUMIRA_RENDER_SHOTS=
// folder keeps the pictures for a person to look at.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/on_screen.h"
#include "support/screen_app.h"
#include "ui/ui.h"

namespace {

// A piece that only has to be picked up.
class PecaDeTeste : public eng::Component, public eng::ui::DragHandler {};

class FocusOnScreen : public lumira::test::OnScreenTest {
 protected:
  FocusOnScreen() : OnScreenTest("focus") {}
  void SetUp() override {
    OnScreenTest::SetUp();
    if (!ready()) return;
    ASSERT_TRUE(h->loadScene("Menu"));
    h->advance(3.5);
  }
  eng::ui::ScreenRect onde(const char* caminho) {
    return eng::ui::rectOnScreen(*h->find(caminho)).value_or(eng::ui::ScreenRect{});
  }
  void tecla(const char* k) {
    auto* in = h->engine().service<eng::Input>();
    in->keyDown(k);
    h->step();
    in->keyUp(k);
  }
  static bool perto(const uint8_t* p, int r, int g, int b, int tol = 24) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }
};

TEST_F(FocusOnScreen, TheRingRoundAControlAndTheLookOfAPieceInHand) {
  if (rerun) return;
  const char* novo = "Canvas/Btns/Principais/ClicouPlayNew";
  const auto r = onde(novo);
  // The ring's coloured band lies 5 to 8 pixels outside the button, on its left side.
  const int x = int(r.min.x) - 7, y = int(r.center().y);
  EXPECT_FALSE(perto(foto("menu.png").at(x, y), 0x3E, 0x9F, 0xE0));
  tecla("tab");
  EXPECT_TRUE(perto(foto("menu-focus.png").at(x, y), 0x3E, 0x9F, 0xE0)) << "the ring";
  h->engine().service<eng::ui::UiSystem>()->click({20, 700});
  EXPECT_FALSE(perto(foto("menu-pointer.png").at(x, y), 0x3E, 0x9F, 0xE0))
      << "gone for the pointer";

  // The logo made a piece: a click picks it up, and it shows.
  eng::GameObject* logo = h->find("Canvas/Logo");
  logo->add<PecaDeTeste>();
  const auto l = onde("Canvas/Logo");
  h->engine().service<eng::ui::UiSystem>()->click(l.center());
  ASSERT_EQ(h->engine().service<eng::ui::UiSystem>()->carried(), logo);
  const auto pic = foto("menu-held.png");
  // Drawn 8 % larger, the ring's band 2 to 6 pixels outside that.
  const float lift = (l.max.x - l.min.x) * 0.04f;
  const uint8_t* anel = pic.at(int(l.min.x - lift) - 4, int(l.center().y));
  EXPECT_GT(anel[0], 200);
  EXPECT_LT(anel[2], 170) << "warm, not the sky behind";
}

}  // namespace
