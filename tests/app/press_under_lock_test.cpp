// An answer that locks the answers as it is taken (the listening game's two sentences)
// still shows its press, the short shrink and tint every button gives, before the lock's
// look; a locked answer takes no press.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "ui/button.h"
#include "ui/query.h"
#include "ui/theme.h"

namespace {

using eng::ui::Selectable;
using lumira::test::AppHarness;

TEST(PressUnderLock, TheAnswerThatLocksTheAnswersShowsItsPressThenTheLock) {
  lumira::Estaticos::USUARIOEMJOGO = "Ana";
  AppHarness h{{.loadFirstScene = false}};
  ASSERT_TRUE(h.loadScene("Practice_Listening"));
  eng::GameObject* a = h.findAny("BtnTxtA");
  eng::GameObject* b = h.findAny("BtnTxtB");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto* botao = a->get<eng::ui::Button>();
  auto* outro = b->get<eng::ui::Button>();
  // The sentences are locked while the turn's clip plays, and unlock after it.
  h.advance(0.5);
  ASSERT_FALSE(eng::ui::isInteractable(*a));
  ASSERT_TRUE(h.runUntil([&] { return eng::ui::isInteractable(*a); }, 15.0));
  h.advance(0.3);
  ASSERT_EQ(botao->visualScale(), 1.f);

  auto& input = *h.engine().service<eng::Input>();
  const eng::Vec2 onA = eng::ui::screenCenter(*a);
  input.pointerMove(onA);
  input.pointerDown(onA);
  h.step();

  input.pointerUp(onA);  // the click: the answer is taken
  h.step();
  h.step();  // the look moves from the frame after
  const double now = h.engine().clock().realTime;
  ASSERT_FALSE(eng::ui::isInteractable(*a)) << "the answer locks the answers";
  EXPECT_EQ(botao->state(now), Selectable::State::Pressed);
  EXPECT_LT(botao->visualScale(), 1.f) << "the press shrinks the button first";
  EXPECT_EQ(outro->state(now), Selectable::State::Disabled) << "the other shows the lock";

  // A press on the locked one is not taken: no press look, no second answer.
  const eng::Vec2 at = eng::ui::screenCenter(*b);
  input.pointerMove(at);
  input.pointerDown(at);
  h.step();
  h.step();
  EXPECT_EQ(outro->state(h.engine().clock().realTime), Selectable::State::Disabled);
  EXPECT_EQ(outro->visualScale(), 1.f);
  input.pointerUp(at);
  h.step();

  h.advance(eng::ui::Theme::current().button.pressHold + 0.3);
  ASSERT_FALSE(eng::ui::isInteractable(*a)) << "still judging the answer";
  EXPECT_EQ(botao->state(h.engine().clock().realTime), Selectable::State::Disabled)
      << "the lock's look follows the press";
  EXPECT_EQ(botao->visualScale(), 1.f);
}

}  // namespace
