// The hover of a pointer at rest comes from the drawing walk of the frame before. These
// cases change what lies under a still pointer in every way the app does (switched on
// and off, moved by a field, freed, reordered, faded out, shrunk by a press) and check
// the hover follows, as a fresh walk of every object would.
#include "core/engine.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/rect_transform.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::ui::Button;

class HoverWalkTest : public UiTest {
 protected:
  // Two buttons, Go at the centre and Far to its right, with a cover over everything
  // (switched off) and a veil of opacity 0 that still blocks (switched off).
  void scene() {
    loadScene(R"([
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Go", "rect": { "sizeDelta": [200, 80] },
          "components": [ { "type": "Panel" }, { "type": "Button" } ],
          "children": [ { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "sizeDelta": [0, 0] },
                          "components": [ { "type": "Text", "text": "Go" } ] } ] },
        { "name": "Far", "rect": { "anchoredPosition": [400, 0], "sizeDelta": [200, 80] },
          "components": [ { "type": "Panel" }, { "type": "Button" } ] },
        { "name": "Cover", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] }, "components": [ { "type": "Image" } ] },
        { "name": "Veil", "active": false, "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] }, "components": [ { "type": "CanvasGroup", "alpha": 0 } ],
          "children": [ { "name": "Pane", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "sizeDelta": [0, 0] }, "components": [ { "type": "Image" } ] } ] } ] },
      { "name": "Front", "active": false, "components": [ { "type": "Canvas", "sortOrder": -1 } ],
        "children": [ { "name": "Over", "rect": { "sizeDelta": [300, 300] },
                        "components": [ { "type": "Panel" }, { "type": "Button" } ] } ] } ])");
  }
  bool hovered(const std::string& path) { return comp<Button>(path).hovered(); }
  const Vec2 center{640, 360};
};

TEST_F(HoverWalkTest, AStillPointerFollowsWhatComesAndGoesUnderIt) {
  scene();
  moveTo(center);
  steps(2);
  ASSERT_TRUE(hovered("Canvas/Go"));

  // Each change is made between frames, as a routine or a test would. A change to the
  // hierarchy shows in the hover at the next frame, as with a walk of its own; a field
  // written after the frame was drawn shows a frame later, once it has been drawn.
  auto at = [&](const char* path, Vec2 p) {
    return [this, path, p] { comp<eng::ui::RectTransform>(path).anchoredPosition = p; };
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* hoveredAfter;  // "" for none of the buttons
    int frames;
  };
  const std::vector<Case> cases = {
      {"a cover switched on", [&] { obj("Canvas/Cover").setActive(true); }, "", 1},
      {"the cover switched off", [&] { obj("Canvas/Cover").setActive(false); }, "Canvas/Go", 1},
      {"a veil of opacity 0", [&] { obj("Canvas/Veil").setActive(true); }, "", 1},
      {"the veil gone", [&] { obj("Canvas/Veil").setActive(false); }, "Canvas/Go", 1},
      {"Go moved away by its field", at("Canvas/Go", {-400, 0}), "", 2},
      {"Far moved under the pointer", at("Canvas/Far", {0, 0}), "Canvas/Far", 2},
      {"Go moved back, under Far", at("Canvas/Go", {0, 0}), "Canvas/Far", 2},
      {"Go raised over Far", [&] { obj("Canvas/Go").setAsLastSibling(); }, "Canvas/Go", 1},
      {"a canvas switched on under the others", [&] { obj("Front").setActive(true); }, "Canvas/Go",
       1},
      {"that canvas raised by its field", [&] { comp<eng::ui::Canvas>("Front").sortOrder = 5; },
       "Front/Over", 2},
      {"the raised canvas freed", [&] { engine.destroy(&obj("Front")); }, "Canvas/Go", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    steps(c.frames);
    for (const char* b : {"Canvas/Go", "Canvas/Far"})
      EXPECT_EQ(hovered(b), std::string(b) == c.hoveredAfter) << b;
    if (engine.scene().findAny("Front/Over")) {
      EXPECT_EQ(hovered("Front/Over"), std::string("Front/Over") == c.hoveredAfter);
    }
  }
}

// A press shrinks the button for a moment; what the pointer hits is its rectangle at
// rest, so a pointer near its edge stays on it all through the press's look.
TEST_F(HoverWalkTest, APressedLookDoesNotShrinkWhatThePointerHits) {
  scene();
  const Vec2 nearEdge{640 + 99, 360 + 39.5f};  // inside 200×80, outside it shrunk by 1.5 %
  moveTo(nearEdge);
  steps(2);
  ASSERT_TRUE(hovered("Canvas/Go"));
  tap(nearEdge);
  bool shrunk = false;
  for (int i = 0; i < 40; ++i) {
    step();
    shrunk = shrunk || comp<Button>("Canvas/Go").visualScale() < 0.985f;
    ASSERT_TRUE(hovered("Canvas/Go")) << "frame " << i;
  }
  EXPECT_TRUE(shrunk) << "the press showed no shrink: the case proves nothing";
}

}  // namespace
}  // namespace uitest
