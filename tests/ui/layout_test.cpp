/*
 * Checks how canvas scale, anchors, pivots and the transform chain turn canvas units into window
 * pixels. The CanvasScale tests call a bare Canvas without an engine, while the LayoutTest ones
 * load a JSON scene through the fixture and ask the query functions where objects ended up. Canvas
 * units count y upward and window pixels count it downward, so expected y values are turned
 * around. Expected pixels are worked out from the scene's numbers times the scale for the window
 * in use.
 */
#include "ui/layout.h"

#include <glm/gtc/constants.hpp>

#include "ui/canvas.h"
#include "ui/query.h"
#include "ui/rect_transform.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::ui::Canvas;
using eng::ui::RectTransform;

// Allows a hundredth of a pixel per axis for float rounding; what names the checked point in the
// failure message.
void expectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 0.01f) << what;
  EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    Vec2 window;
    float match;
    float scale;
  } cases[] = {
      {{1280, 720}, 0.5f, 1.f},
      {{2560, 1440}, 0.5f, 2.f},
      {{1280, 1024}, 0.f, 1.f},                       // by width
      {{1280, 1024}, 1.f, 1024.f / 720},              // by height
      {{1280, 1024}, 0.5f, std::sqrt(1024.f / 720)},  // geometric mean
      {{640, 1440}, 0.5f, std::sqrt(0.5f * 2.f)},
  };
  // Each case takes a fresh Canvas, so only match differs from the defaults. For 1280x1024 the
  // ratios are 1 and 1.422, and halfway in log space is their geometric mean, about 1.193.
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.match = c.match;
    EXPECT_NEAR(canvas.scaleFor(c.window), c.scale, 1e-4f)
        << c.window.x << "x" << c.window.y << " match " << c.match;
    const auto r = canvas.rectFor(c.window);
    // The canvas rectangle is the window divided by the scale, so multiplying back has to give the
    // window width.
    EXPECT_NEAR(r.size.x * c.scale, c.window.x, 0.01f);
  }
}

// The smaller of the two ratios wins: 800x600 gives 0.625 and 0.833, so the scale is 0.625 and the
// canvas becomes 1280x960 units, with spare height instead of a cropped width.
TEST(CanvasScale, FitKeepsTheWholeReferenceInViewOnEveryShape) {
  const struct {
    Vec2 window;
    float scale;
  } cases[] = {{{1280, 720}, 1.f}, {{800, 600}, 0.625f}, {{2560, 1080}, 1.5f}, {{640, 1440}, 0.5f}};
  for (const auto& c : cases) {
    Canvas canvas;
    canvas.fit = true;
    EXPECT_NEAR(canvas.scaleFor(c.window), c.scale, 1e-4f) << c.window.x << "x" << c.window.y;
    const auto r = canvas.rectFor(c.window);
    EXPECT_GE(r.size.x + 0.01f, 1280.f);
    EXPECT_GE(r.size.y + 0.01f, 720.f);
  }
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotsOnANarrowerWindow) {
  ui->setWindowSize({1024, 768});
  loadScene(canvasWith(R"([
    { "name": "Corner", "rect": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-20, -10], "sizeDelta": [200, 100] },
      "children": [
        { "name": "Badge", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [5, 5], "sizeDelta": [30, 20] } } ] },
    { "name": "Inset", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] } },
    { "name": "Bottom", "rect": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 30], "sizeDelta": [300, 60] } }
  ])"));
  // The default match blends the ratios 0.8 and 1.067 into about 0.924, so the offsets and fixed
  // sizes in this scene shrink by that factor.
  const float s = std::sqrt((1024.f / 1280) * (768.f / 720));

  auto corner = eng::ui::rectOnScreen(obj("Canvas/Corner"));
  ASSERT_TRUE(corner);
  expectNear(corner->min, {1024 - 20 * s - 200 * s, 10 * s}, "corner top-left");
  expectNear(corner->max, {1024 - 20 * s, 10 * s + 100 * s}, "corner bottom-right");

  // Anchored to the bottom-left of its parent, in window pixels y grows down.
  auto badge = eng::ui::rectOnScreen(obj("Canvas/Corner/Badge"));
  ASSERT_TRUE(badge);
  // The badge's lower edge is 5 units above the corner's bottom, so its top lies another 20 units
  // higher, which means a smaller window y.
  expectNear(badge->min, {corner->min.x + 5 * s, corner->max.y - 5 * s - 20 * s}, "badge");

  // With anchors on opposite corners, sizeDelta is added to the parent's size: -40 leaves a margin
  // of 20 units on each side.
  auto inset = eng::ui::rectOnScreen(obj("Canvas/Inset"));
  expectNear(inset->min, {20 * s, 20 * s}, "inset min");
  expectNear(inset->max, {1024 - 20 * s, 768 - 20 * s}, "inset max");

  expectNear(eng::ui::screenPoint(obj("Canvas/Bottom")), {512, 768 - 30 * s}, "pivot");
  // The pivot sits on the bottom edge, 30 units up; the centre is half the 60-unit height above
  // that, so 60 units up.
  expectNear(eng::ui::screenCenter(obj("Canvas/Bottom")), {512, 768 - 60 * s}, "centre");

  // A wider window moves the corner with the edge and keeps its size in canvas units.
  ui->setWindowSize({1920, 768});
  const float s2 = std::sqrt((1920.f / 1280) * (768.f / 720));
  corner = eng::ui::rectOnScreen(obj("Canvas/Corner"));
  expectNear(corner->max, {1920 - 20 * s2, 110 * s2}, "corner after resize");
}

TEST_F(LayoutTest, RotationAndScaleOfTheChainReachTheWindow) {
  loadScene(canvasWith(R"([
    { "name": "Parent", "scale": [2, 2, 1],
      "rect": { "anchoredPosition": [0, 0], "sizeDelta": [100, 100] },
      "children": [
        { "name": "Bar", "rotation": [0, 0, 90],
          "rect": { "anchoredPosition": [20, 0], "sizeDelta": [80, 20] },
          "components": [ { "type": "Image" } ] } ] }
  ])"));
  // Parent: centred, doubled; Bar sits 20 units right of it, i.e. 40 pixels.
  const Vec2 center{640 + 40, 360};
  expectNear(eng::ui::screenCenter(obj("Canvas/Parent/Bar")), center, "bar centre");
  auto r = eng::ui::rectOnScreen(obj("Canvas/Parent/Bar"));
  ASSERT_TRUE(r);
  // Turned a quarter (counter-clockwise as seen), 80×20 units become 40×160 pixels.
  expectNear(r->max - r->min, {40, 160}, "rotated size");
  // Its top-left corner went to the bottom-left on screen.
  expectNear(r->corners[0], {center.x - 20, center.y + 80}, "rotated corner");

  // The hit test follows the turn: above the centre is inside, to the side is not.
  EXPECT_EQ(ui->raycast(center + Vec2(0, -70)), &obj("Canvas/Parent/Bar"));
  // An unturned bar would reach 80 pixels to the side and be hit here; the turned one reaches only
  // 20.
  EXPECT_EQ(ui->raycast(center + Vec2(70, 0)), nullptr);
}

TEST_F(LayoutTest, MovingTheObjectMovesItsAnchoredPosition) {
  loadScene(canvasWith(R"([
    { "name": "Box", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [50, 50] } }
  ])"));
  auto& box = obj("Canvas/Box");
  auto& rt = comp<RectTransform>("Canvas/Box");
  step();
  EXPECT_FLOAT_EQ(box.localPosition.x, 100);
  // Something (a tween, a drag) moves the object itself.
  box.localPosition.x += 30;
  // The frame carries the change over to anchoredPosition; without this step the rect would still
  // hold 100.
  step();
  EXPECT_FLOAT_EQ(rt.anchoredPosition.x, 130);
  EXPECT_FLOAT_EQ(box.localPosition.x, 130);
  // Written together, anchoredPosition wins.
  box.localPosition.x = 500;
  rt.anchoredPosition.x = 10;
  step();
  EXPECT_FLOAT_EQ(box.localPosition.x, 10);
  // World position is canvas units from the bottom-left.
  EXPECT_NEAR(box.position().y, 100, 1e-4f);
  // A 1280x720 window has scale 1, so 100 units above the bottom is window y 720 - 100 = 620.
  expectNear(eng::ui::screenPoint(box), {10, 620}, "pivot on screen");
}

TEST_F(LayoutTest, AnObjectWithoutRectFillsItsParent) {
  loadScene(canvasWith(R"([
    { "name": "Card", "rect": { "sizeDelta": [200, 100] },
      "children": [ { "name": "Plain", "components": [ { "type": "Image" } ] } ] }
  ])"));
  auto card = eng::ui::rectOnScreen(obj("Canvas/Card"));
  auto plain = eng::ui::rectOnScreen(obj("Canvas/Card/Plain"));
  // rectOnScreen returns an optional, so both results are checked before they are dereferenced.
  ASSERT_TRUE(card && plain);
  expectNear(plain->min, card->min, "min");
  expectNear(plain->max, card->max, "max");
  // Not under a canvas: no rectangle at all.
  auto* loose = engine.createObject("Loose");
  EXPECT_FALSE(eng::ui::rectOnScreen(*loose));
  EXPECT_FALSE(eng::ui::isVisible(*loose));
}

}  // namespace
}  // namespace uitest
