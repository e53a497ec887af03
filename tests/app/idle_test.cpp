// Idle means idle: on the real screens, once nothing moves the engine asks for no
// frame until input comes (the window's loop then blocks), and it asks for frames
// again exactly while something does move: a hover fade, a caret, a timer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/input.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "tween/tween_system.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;

class Idle : public ::testing::Test {
 protected:
  std::optional<double> wake() { return h.engine().nextWakeUp(); }
  eng::ui::UiSystem& ui() { return *h.engine().system<eng::ui::UiSystem>(); }
  void pointAt(eng::Vec2 p) { h.engine().service<eng::Input>()->pointerMove(p); }
  void settle(const std::string& scene) {
    ASSERT_TRUE(h.loadScene(scene));
    h.advance(5);  // entrance animations and delayed reveals are over
  }
  AppHarness h{{.loadFirstScene = false}};
};

TEST_F(Idle, ScreensWhereNothingMovesAskForNoFrame) {
  Estaticos::USUARIOEMJOGO = "Ana";
  for (const char* scene : {"Inicio", "Menu", "Principal"}) {
    settle(scene);
    EXPECT_EQ(wake(), std::nullopt) << scene << " still asks for frames";
  }
}

// A tint change is one frame at 60 Hz (the tints are close); a press's shrink is a few.
TEST_F(Idle, APressedButtonAsksForFramesWhileItShrinksAndGrows) {
  Estaticos::USUARIOEMJOGO = "Ana";
  settle("Principal");
  eng::GameObject* button = h.findAny("BtnAjuda");
  ASSERT_NE(button, nullptr);
  auto& input = *h.engine().service<eng::Input>();
  const eng::Vec2 at = eng::ui::screenCenter(*button);
  input.pointerMove(at);
  input.pointerDown(at);
  h.step();
  EXPECT_EQ(wake(), 0.0) << "it shrinks frame by frame";
  h.advance(0.3);
  EXPECT_EQ(wake(), std::nullopt) << "held down, the pressed look rests";
  input.pointerUp({5, 5});  // released elsewhere: no click
  h.step();
  EXPECT_EQ(wake(), 0.0) << "it grows back";
  h.advance(0.3);
  EXPECT_EQ(wake(), std::nullopt);
}

TEST_F(Idle, ATweenAsksForEveryFrameAndADelayedOneForItsStart) {
  settle("Inicio");
  auto& tweens = *eng::tween::TweenSystem::of(h.engine());
  float v = 0;
  auto t = tweens.value(nullptr, 0, 1, 0.5f, [&v](float x) { v = x; });
  t->setDelay(2);
  h.step();
  ASSERT_TRUE(wake().has_value());
  EXPECT_NEAR(*wake(), 2 - h.dt(), 0.01);
  h.advance(2.1);
  EXPECT_EQ(wake(), 0.0) << "it moves every frame";
  h.advance(0.5);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(wake(), std::nullopt);
}

TEST_F(Idle, AFocusedFieldWakesForItsCaretOnly) {
  settle("Inicio");
  auto* field = h.get<eng::ui::InputField>("Usuario");
  ASSERT_NE(field, nullptr);
  ui().setFocus(field);
  h.advance(0.3);
  const auto w = wake();
  ASSERT_TRUE(w.has_value());
  EXPECT_GT(*w, 0.0) << "between blinks nothing needs drawing";
  EXPECT_LE(*w, 0.5);
}

TEST_F(Idle, ATimerWakesWhenItIsDue) {
  ASSERT_TRUE(h.loadScene("Splash"));  // moves on after one second
  h.advance(0.25);
  const auto w = wake();
  ASSERT_TRUE(w.has_value());
  EXPECT_NEAR(*w, 0.75, 0.05);
  h.engine().clock().timeScale = 0;
  EXPECT_EQ(wake(), std::nullopt) << "stopped game time wakes no game-time timer";
}

}  // namespace
