// Two on-screen sticks, pulled by the mouse and by fingers, one finger each, at once.
#include "ui/joystick.h"

#include "ui_fixture.h"

namespace {

using eng::Vec2;
using uitest::UiTest;

class JoystickTest : public UiTest {
 protected:
  void SetUp() override {
    loadScene(uitest::canvasWith(R"([
      { "name": "Left", "rect": { "sizeDelta": [200, 200], "anchoredPosition": [-400, -200] },
        "components": [ { "type": "Image" }, { "type": "Joystick", "knob": "Canvas/Left/Knob" } ],
        "children": [ { "name": "Knob", "rect": { "sizeDelta": [60, 60] },
                        "components": [ { "type": "Image" } ] } ] },
      { "name": "Right", "rect": { "sizeDelta": [200, 200], "anchoredPosition": [400, -200] },
        "components": [ { "type": "Image" }, { "type": "Joystick" } ] }
    ])"));
    step();
  }
  eng::ui::Joystick& stick(const char* name) {
    return comp<eng::ui::Joystick>(std::string("Canvas/") + name);
  }
  Vec2 centre(const char* name) {
    return eng::ui::screenCenter(obj(std::string("Canvas/") + name));
  }
};

TEST_F(JoystickTest, MousePullReadsAsAxesAndSpringsBack) {
  const Vec2 c = centre("Left");
  // Pulls as fractions of the stick's half size (100 px): right/up positive, clamped
  // to length 1, nothing inside the dead zone.
  struct Case {
    Vec2 offset;  // window pixels from the centre (y down)
    Vec2 value;
  } cases[] = {
      {{100, 0}, {1, 0}}, {{0, -100}, {0, 1}},   {{-300, 0}, {-1, 0}},
      {{5, 5}, {0, 0}},   {{0, 55}, {0, -0.5f}}, {{300, -300}, {0.7071f, 0.7071f}},
  };
  for (const Case& k : cases) {
    press(c);
    moveTo(c + k.offset);
    EXPECT_NEAR(stick("Left").value().x, k.value.x, 1e-3f) << k.offset.x << "," << k.offset.y;
    EXPECT_NEAR(stick("Left").value().y, k.value.y, 1e-3f) << k.offset.x << "," << k.offset.y;
    EXPECT_EQ(stick("Right").value(), Vec2(0, 0));
    release(c + k.offset);
    EXPECT_EQ(stick("Left").value(), Vec2(0, 0));
    EXPECT_FALSE(stick("Left").held());
  }
  // The knob shows the pull and comes back to the centre.
  press(c);
  moveTo(c + Vec2(50, 0));
  EXPECT_NEAR(eng::ui::screenCenter(obj("Canvas/Left/Knob")).x, c.x + 50, 0.5f);
  release(c + Vec2(50, 0));
  EXPECT_NEAR(eng::ui::screenCenter(obj("Canvas/Left/Knob")).x, c.x, 0.5f);
  // A press outside both sticks pulls neither, even dragged across one.
  press(c + Vec2(0, -300));
  moveTo(c);
  EXPECT_FALSE(stick("Left").held());
}

TEST_F(JoystickTest, TwoFingersPullBothSticksAtOnce) {
  const Vec2 l = centre("Left"), r = centre("Right");
  step([&](eng::Input& in) {
    in.touchDown(7, l);
    in.touchDown(9, r);
  });
  step([&](eng::Input& in) {
    in.touchMove(7, l + Vec2(0, -100));  // up
    in.touchMove(9, r + Vec2(-100, 0));  // left
  });
  EXPECT_NEAR(stick("Left").value().y, 1, 1e-3f);
  EXPECT_NEAR(stick("Right").value().x, -1, 1e-3f);
  // A finger that wanders onto the other stick still pulls its own.
  step([&](eng::Input& in) { in.touchMove(7, r); });
  EXPECT_TRUE(stick("Left").held());
  EXPECT_NEAR(stick("Right").value().x, -1, 1e-3f);
  step([&](eng::Input& in) { in.touchUp(9); });
  EXPECT_EQ(stick("Right").value(), Vec2(0, 0));
  EXPECT_TRUE(stick("Left").held());
  step([&](eng::Input& in) { in.touchUp(7); });
  EXPECT_FALSE(stick("Left").held());
}

TEST(InputAxes, ArrowKeysGiveHorizontalAndVertical) {
  eng::Input in;
  struct Case {
    std::vector<const char*> keys;
    float h, v;
  } cases[] = {{{}, 0, 0},     {{"right"}, 1, 0},          {{"left"}, -1, 0},
               {{"up"}, 0, 1}, {{"down", "left"}, -1, -1}, {{"left", "right"}, 0, 0}};
  for (const Case& k : cases) {
    in.releaseAll();
    for (const char* key : k.keys) in.keyDown(key);
    EXPECT_EQ(in.axis("Horizontal"), k.h);
    EXPECT_EQ(in.axis("Vertical"), k.v);
  }
}

}  // namespace
