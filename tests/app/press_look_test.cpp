// A pressed control shrinks as a look only: its label is drawn from the glyphs made
// at its resting size, scaled, so a press makes no new text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "render/draw_list.h"
#include "shell/estaticos.h"
#include "support/app_harness.h"
#include "ui/theme.h"
#include "ui/ui.h"

namespace {

using lumira::Estaticos;
using lumira::test::AppHarness;

bool under(const eng::GameObject* o, const eng::GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

std::vector<eng::render::DrawCmd> labelsOf(AppHarness& h, const eng::GameObject* button) {
  std::vector<eng::render::DrawCmd> out;
  for (const auto& c : h.engine().service<eng::render::DrawList>()->cmds)
    if (c.kind == eng::render::DrawCmd::Kind::Text && under(c.source, button)) out.push_back(c);
  return out;
}

float widthOf(const eng::render::DrawCmd& c) { return c.corners[1].x - c.corners[0].x; }

TEST(PressLook, APressedButtonsLabelKeepsItsRestingGlyphSize) {
  Estaticos::USUARIOEMJOGO = "Ana";
  AppHarness h{{.loadFirstScene = false}};
  ASSERT_TRUE(h.loadScene("Principal"));
  h.advance(5);
  eng::GameObject* button = h.findAny("BtnPractice");
  ASSERT_NE(button, nullptr);
  const auto resting = labelsOf(h, button);
  ASSERT_FALSE(resting.empty()) << "the button draws no label";
  for (const auto& c : resting) EXPECT_EQ(c.lookScale, 1.f);

  auto& input = *h.engine().service<eng::Input>();
  const eng::Vec2 at = eng::ui::screenCenter(*button);
  input.pointerMove(at);
  input.pointerDown(at);
  h.step();
  h.step();  // the look moves from the frame after the press
  const auto shrinking = labelsOf(h, button);
  h.advance(0.3);
  const auto pressed = labelsOf(h, button);
  const float pressScale = eng::ui::Theme::current().button.pressScale;
  ASSERT_EQ(pressed.size(), resting.size());
  ASSERT_EQ(shrinking.size(), resting.size());
  for (size_t i = 0; i < resting.size(); ++i) {
    SCOPED_TRACE(resting[i].text);
    EXPECT_LT(shrinking[i].lookScale, 1.f);
    EXPECT_GT(shrinking[i].lookScale, pressScale);
    EXPECT_NEAR(pressed[i].lookScale, pressScale, 1e-5f);
    // What the glyphs are made at, and the box the label is laid out in, stay as at rest.
    for (const auto* c : {&shrinking[i], &pressed[i]}) {
      EXPECT_NEAR(c->fontSize / c->lookScale, resting[i].fontSize, 1e-3f);
      EXPECT_NEAR(widthOf(*c) / c->lookScale, widthOf(resting[i]), 1e-2f);
    }
  }
  input.pointerUp({5, 5});  // released elsewhere: no click
  h.advance(0.3);
  const auto back = labelsOf(h, button);
  ASSERT_EQ(back.size(), resting.size());
  for (size_t i = 0; i < resting.size(); ++i) {
    EXPECT_EQ(back[i].lookScale, 1.f);
    EXPECT_EQ(back[i].fontSize, resting[i].fontSize);
  }
}

}  // namespace
