/*
 * Loads small scenes of toggles, grids, images, texts and particle bursts and checks what they do
 * to input, layout and the draw list. Most tests change a component, run a frame with step, and
 * read the commands an object drew, since those hold final window pixels. The locator and text
 * measurers defined here are provided to the engine before the scene loads, which makes sprite
 * files and text widths predictable. At the default 1280x720 window one canvas unit is one pixel,
 * so most expected numbers can be read straight from the JSON.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

#include "core/asset_locator.h"
#include "ui/canvas.h"
#include "ui/grid_layout.h"
#include "ui/image.h"
#include "ui/panel.h"
#include "ui/particle_burst.h"
#include "ui/query.h"
#include "ui/rect_transform.h"
#include "ui/sprite_size.h"
#include "ui/text.h"
#include "ui/text_metrics.h"
#include "ui/theme.h"
#include "ui/toggle.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using eng::render::DrawCmd;
using eng::ui::Toggle;

class WidgetsTest : public UiTest {};

// Two signals are watched: onChanged passes the new state, while onValueChanged passes nothing and
// is only counted.
TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsMark) {
  loadScene(canvasWith(R"([ { "template": "Ui/Toggle", "name": "Sound" } ])"));
  auto& t = comp<Toggle>("Canvas/Sound");
  std::vector<bool> heard;
  t.onChanged.add([&](const bool& on) { heard.push_back(on); });
  int bound = 0;
  t.onValueChanged.add([&] { ++bound; });
  const eng::GameObject& check = obj("Canvas/Sound/Box/Check");

  // The draw list is filled by a frame, so one has to run before the absence of the mark means
  // anything.
  step();
  EXPECT_TRUE(drawnBy(check).empty()) << "off: no mark";
  // Pressing the label side of the row toggles too.
  auto row = eng::ui::rectOnScreen(obj("Canvas/Sound"));
  tap({row->max.x - 10, row->center().y});
  EXPECT_TRUE(t.isOn);
  EXPECT_EQ(drawnBy(check).size(), 1u);
  // The click lands on a child of the row and still has to reach the Toggle above it.
  EXPECT_TRUE(eng::ui::click(engine, obj("Canvas/Sound/Box")));
  EXPECT_FALSE(t.isOn);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(bound, 2);

  // The silent setter turns it on without a signal; setIsOn(true) then finds the state unchanged,
  // so heard stays at two entries.
  t.setIsOnWithoutNotify(true);
  t.setIsOn(true);
  EXPECT_EQ(heard.size(), 2u) << "no change, no news";
  t.interactable = false;
  tap(eng::ui::screenCenter(obj("Canvas/Sound")));
  EXPECT_TRUE(t.isOn);
}

// Cells are 100x50 with gaps of 10 and 20, so columns start 110 units apart and rows 70. The
// inactive child takes no cell, which puts C2 first in the second row, and C3's different pivot
// must not shift its rectangle.
TEST_F(WidgetsTest, GridPlacesCellsFromItsStartCorner) {
  loadScene(canvasWith(R"([
    { "name": "Grid", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [400, 300] },
      "components": [ { "type": "GridLayoutGroup", "cellSize": [100, 50], "spacing": [10, 20],
                        "padding": [5, 0, 8, 0], "constraint": "fixedColumnCount",
                        "constraintCount": 2 } ],
      "children": [ { "name": "C0", "rect": {} }, { "name": "C1", "rect": {} },
                    { "name": "Off", "active": false, "rect": {} },
                    { "name": "C2", "rect": {} }, { "name": "C3", "rect": { "pivot": [0, 1] } },
                    { "name": "C4", "rect": {} } ] }
  ])"));
  // The grid's top-left is at window (100, 720 - 400) = (100, 320).
  const Vec2 origin{100 + 5, 320 + 8};
  auto topLeft = [&](const char* name) {
    return eng::ui::rectOnScreen(obj(std::string("Canvas/Grid/") + name))->min;
  };
  // Column and row are counted from the top-left of the block, whichever corner the grid starts
  // from.
  struct Cell {
    const char* name;
    int col, row;
  } upperLeft[] = {{"C0", 0, 0}, {"C1", 1, 0}, {"C2", 0, 1}, {"C3", 1, 1}, {"C4", 0, 2}};
  for (auto& c : upperLeft)
    EXPECT_EQ(topLeft(c.name), origin + Vec2(c.col * 110, c.row * 70)) << c.name;
  EXPECT_EQ(eng::ui::rectOnScreen(obj("Canvas/Grid/C3"))->max - topLeft("C3"), Vec2(100, 50));

  auto& grid = comp<eng::ui::GridLayoutGroup>("Canvas/Grid");
  // No step follows this change: asking for a rectangle has to bring the layout up to date by
  // itself.
  grid.startCorner = "lower-right";
  // Filling runs from the bottom right to the left and then upward. Five cells in two columns need
  // three rows, so C0 lands in column 1, row 2, and C4 ends in column 1, row 0, at (215, 328).
  Cell lowerRight[] = {{"C0", 1, 2}, {"C1", 0, 2}, {"C2", 1, 1}, {"C3", 0, 1}, {"C4", 1, 0}};
  for (auto& c : lowerRight)
    EXPECT_EQ(topLeft(c.name), origin + Vec2(c.col * 110, c.row * 70)) << c.name;

  // Flexible: as many columns as fit in 400 - 5 units (three), centred block.
  grid.startCorner = "upper-left";
  grid.constraint = "flexible";
  grid.padding = {0, 0, 0, 0};
  grid.childAlignment = "top-center";
  // Three columns and two gaps take 320 of the 400 units, so 40 remain on each side and the block
  // starts at 140. C2 is the third cell at 360, and C3 wraps to the next row.
  const float left = 100 + (400 - (3 * 100 + 2 * 10)) / 2.f;
  EXPECT_EQ(topLeft("C2"), Vec2(left + 220, 320));
  EXPECT_EQ(topLeft("C3"), Vec2(left, 320 + 70));
}

TEST_F(WidgetsTest, AGridSwitchedOffLeavesItsCellsFreeAndSwitchedOnPlacesThemAgain) {
  loadScene(canvasWith(R"([
    { "name": "Grid", "rect": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [400, 300] },
      "components": [ { "type": "GridLayoutGroup", "cellSize": [100, 50] } ],
      "children": [ { "name": "C0", "rect": {} }, { "name": "C1", "rect": {} } ] }
  ])"));
  auto topLeft = [&](const char* name) {
    return eng::ui::rectOnScreen(obj(std::string("Canvas/Grid/") + name))->min;
  };
  auto& grid = comp<eng::ui::GridLayoutGroup>("Canvas/Grid");
  auto& c1 = comp<eng::ui::RectTransform>("Canvas/Grid/C1");
  step();
  const Vec2 home = topLeft("C1");
  // Without padding or spacing, the second cell starts one cell width after the grid's left edge
  // at 100, at the grid's top.
  EXPECT_EQ(home, Vec2(200, 320));

  c1.anchoredPosition += Vec2(0, -200);
  step();
  EXPECT_EQ(topLeft("C1"), home) << "while the grid is on, it owns the places";

  grid.setEnabled(false);
  step();
  EXPECT_EQ(topLeft("C1"), home) << "switched off, cells stay where it put them";
  c1.anchoredPosition += Vec2(0, -200);
  step();
  // Anchored y counts upward, so -200 moves the cell 200 pixels down in the window.
  EXPECT_EQ(topLeft("C1"), home + Vec2(0, 200)) << "and can be moved freely";
  // The order is now C1, C0. It must have no effect while the grid is off, but decides the places
  // once it is on again.
  obj("Canvas/Grid/C0").setSiblingIndex(1);
  step();
  EXPECT_EQ(topLeft("C0"), Vec2(100, 320)) << "a new child order moves nothing";

  grid.setEnabled(true);
  step();
  EXPECT_EQ(topLeft("C1"), Vec2(100, 320)) << "switched on, it places them in child order";
  // C0 is now the second child, so it takes the cell C1 had at the start.
  EXPECT_EQ(topLeft("C0"), home);
}

TEST_F(WidgetsTest, DrawListFollowsHierarchyAndSiblingOrder) {
  loadScene(R"([
    { "name": "Over", "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
      { "name": "Toast", "rect": {}, "components": [ { "type": "Panel" } ] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Back", "rect": {}, "components": [ { "type": "Image" } ],
        "children": [ { "name": "Inner", "rect": {}, "components": [ { "type": "Text", "text": "hi" } ] } ] },
      { "name": "Front", "rect": {}, "components": [ { "type": "Image" } ] },
      { "name": "Hidden", "active": false, "rect": {}, "components": [ { "type": "Image" } ] },
      { "name": "Clear", "rect": {}, "components": [ { "type": "Image", "color": "#FFFFFF00" } ] },
      { "name": "Empty", "rect": {}, "components": [ { "type": "Image", "fillMethod": "radial", "fillAmount": 0 } ] },
      { "name": "Faded", "rect": {}, "components": [ { "type": "CanvasGroup", "alpha": 0 } ],
        "children": [ { "name": "Child", "rect": {}, "components": [ { "type": "Image" } ] } ] },
      { "name": "Half", "rect": {}, "components": [ { "type": "CanvasGroup", "alpha": 0.5 } ],
        "children": [ { "name": "Child", "rect": {}, "components": [ { "type": "Image", "color": "#FFFFFF80" } ] } ] }
    ] } ])");
  // Lists the source path of each command in drawing order, where later commands cover earlier
  // ones.
  auto order = [&] {
    std::vector<std::string> names;
    for (auto& c : draw->cmds) names.push_back(c.source->path());
    return names;
  };
  step();
  // A parent draws before its children, siblings draw in order, and the canvas with the higher
  // sortOrder comes last although it is first in the file. Inactive objects, fully clear colours,
  // an empty radial fill and a group at alpha 0 give no command.
  EXPECT_EQ(order(), (std::vector<std::string>{"Canvas/Back", "Canvas/Back/Inner", "Canvas/Front",
                                               "Canvas/Half/Child", "Over/Toast"}));
  // Command 3 is Canvas/Half/Child: its own alpha 0x80 is 128/255, and the group halves it to
  // about 0.251.
  EXPECT_NEAR(draw->cmds[3].tint.a, 0.5f * 128 / 255, 1e-3f);
  EXPECT_EQ(draw->windowSize, Vec2(1280, 720));

  obj("Canvas/Front").setSiblingIndex(0);
  // Dropping Over's order to -1 puts its whole canvas below the other one, while Front moves ahead
  // of Back together with Back's child.
  obj("Over").get<eng::ui::Canvas>()->sortOrder = -1;
  step();
  EXPECT_EQ(order(), (std::vector<std::string>{"Over/Toast", "Canvas/Front", "Canvas/Back",
                                               "Canvas/Back/Inner", "Canvas/Half/Child"}));
}

// The window is twice 1280x720 in both directions, so the scale is 2 and each length in a command
// is double its canvas value.
TEST_F(WidgetsTest, CommandsScaleWithTheCanvas) {
  ui->setWindowSize({2560, 1440});
  loadScene(canvasWith(R"([
    { "name": "Card", "rect": { "sizeDelta": [200, 100] },
      "components": [ { "type": "Panel", "radius": 10, "borderWidth": 2, "shadow": 6 } ] },
    { "name": "Caption", "rect": { "sizeDelta": [200, 40] },
      "components": [ { "type": "Text", "text": "Olá", "style": "caption", "alignment": "bottom-right" } ] }
  ])"));
  step();
  const DrawCmd& card = *drawnBy(obj("Canvas/Card")).at(0);
  EXPECT_EQ(card.kind, DrawCmd::Kind::Panel);
  EXPECT_FLOAT_EQ(card.radius, 20);
  EXPECT_FLOAT_EQ(card.borderWidth, 4);
  EXPECT_FLOAT_EQ(card.shadow, 12);
  // Corner 0 is the top left and corner 2 the bottom right. The 200x100 card is 400x200 pixels
  // here, centred on (1280, 720).
  EXPECT_EQ(card.corners[0], Vec2(1280 - 200, 720 - 100));
  EXPECT_EQ(card.corners[2], Vec2(1280 + 200, 720 + 100));

  const DrawCmd& caption = *drawnBy(obj("Canvas/Caption")).at(0);
  EXPECT_EQ(caption.text, "Olá");
  EXPECT_EQ(caption.font, "andika");
  // The expected size is read from the theme, so changing the caption style does not break the
  // test.
  EXPECT_FLOAT_EQ(caption.fontSize, 2 * eng::ui::Theme::current().text("caption")->size);
  EXPECT_EQ(caption.hAlign, eng::render::HAlign::Right);
  EXPECT_EQ(caption.vAlign, eng::render::VAlign::Bottom);
}

// Alignment is parsed once, not per frame: a text realigned while shown must still
// draw its new alignment, and the one after that.
TEST_F(WidgetsTest, ARealignedTextDrawsItsNewAlignment) {
  loadScene(canvasWith(R"([
    { "name": "Caption", "rect": { "sizeDelta": [200, 40] },
      "components": [ { "type": "Text", "text": "Olá", "alignment": "bottom-right" } ] }
  ])"));
  auto* text = obj("Canvas/Caption").get<eng::ui::Text>();
  ASSERT_NE(text, nullptr);
  // Going back to the first value at the end shows that the parsed result follows the text in both
  // directions and is not kept from an earlier case.
  struct Case {
    const char* alignment;
    eng::render::HAlign h;
    eng::render::VAlign v;
  } cases[] = {{"bottom-right", eng::render::HAlign::Right, eng::render::VAlign::Bottom},
               {"top-left", eng::render::HAlign::Left, eng::render::VAlign::Top},
               {"middle", eng::render::HAlign::Center, eng::render::VAlign::Middle},
               {"bottom-right", eng::render::HAlign::Right, eng::render::VAlign::Bottom}};
  for (const Case& c : cases) {
    // The field is written directly, with no setter to announce it, so the next frame has to
    // notice that the text differs.
    text->alignment = c.alignment;
    step();
    const DrawCmd& cmd = *drawnBy(obj("Canvas/Caption")).at(0);
    EXPECT_EQ(cmd.hAlign, c.h) << c.alignment;
    EXPECT_EQ(cmd.vAlign, c.v) << c.alignment;
  }
}

// An unknown word must be reported but must not stop the scene from loading. The file is written
// by hand here because loadScene fails on any warning.
TEST_F(WidgetsTest, MisspelledChoicesAreReported) {
  const std::string scene = canvasWith(R"([
    { "name": "Bar", "rect": {}, "components": [ { "type": "Image", "fillMethod": "radiall" } ] },
    { "name": "Pin", "rect": {}, "components": [ { "type": "InputField", "contentType": "pin" } ] },
    { "name": "Word", "rect": {}, "components": [ { "type": "Text", "style": "titel" } ] }
  ])");
  std::ofstream(dir / "scenes" / "Typos.json") << R"({ "objects": )" << scene << "}";
  ASSERT_TRUE(engine.scenes().loadNow("Typos"));
  std::string all;
  for (auto& p : problems) all += p + "\n";
  // The quotes are part of the search, so the message has to cite the exact wrong word.
  for (const char* word : {"'radiall'", "'pin'", "'titel'"})
    EXPECT_NE(all.find(word), std::string::npos) << word << " in:\n" << all;
}

// A missing half falls back to the middle, so "left" gives Left and Middle, and upper counts as
// top.
TEST(TextAlignment, ParsesEitherWordOrder) {
  using eng::render::HAlign;
  using eng::render::VAlign;
  struct Case {
    const char* text;
    HAlign h;
    VAlign v;
    bool ok;
  } cases[] = {
      {"middle-center", HAlign::Center, VAlign::Middle, true},
      {"top-left", HAlign::Left, VAlign::Top, true},
      {"right bottom", HAlign::Right, VAlign::Bottom, true},
      {"left", HAlign::Left, VAlign::Middle, true},
      {"upper-right", HAlign::Right, VAlign::Top, true},
      {"sideways", HAlign::Center, VAlign::Middle, false},
  };
  for (const auto& c : cases) {
    // Left unset on purpose of the check: parseAlignment has to write both even when it returns
    // false, as "sideways" shows with Center and Middle.
    HAlign h;
    VAlign v;
    EXPECT_EQ(eng::ui::parseAlignment(c.text, h, v), c.ok) << c.text;
    EXPECT_EQ(h, c.h) << c.text;
    EXPECT_EQ(v, c.v) << c.text;
  }
}

// Finds sprites as <dir>/<name>.png.
class FolderLocator : public eng::AssetLocator {
 public:
  explicit FolderLocator(fs::path d) : dir(std::move(d)) {}
  // The asset kind is ignored, so any request is answered by file name alone; a missing file gives
  // an empty optional.
  std::optional<fs::path> find(eng::AssetKind, const std::string& name) const override {
    const fs::path p = dir / (name + ".png");
    return fs::exists(p) ? std::optional<fs::path>(p) : std::nullopt;
  }
  fs::path dir;
};

// Writes just the start of a PNG, without any picture data, which is enough for reading its size.
// Width and height go high byte first: 300 becomes 0, 0, 1, 44.
void writePngHeader(const fs::path& p, uint32_t w, uint32_t h) {
  const unsigned char bytes[24] = {0x89,
                                   'P',
                                   'N',
                                   'G',
                                   '\r',
                                   '\n',
                                   0x1A,
                                   '\n',
                                   0,
                                   0,
                                   0,
                                   13,
                                   'I',
                                   'H',
                                   'D',
                                   'R',
                                   uint8_t(w >> 24),
                                   uint8_t(w >> 16),
                                   uint8_t(w >> 8),
                                   uint8_t(w),
                                   uint8_t(h >> 24),
                                   uint8_t(h >> 16),
                                   uint8_t(h >> 8),
                                   uint8_t(h)};
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(WidgetsTest, NativeSizeComesFromThePngHeader) {
  const fs::path sprites = dir / "sprites";
  fs::create_directories(sprites);
  writePngHeader(sprites / "plane.png", 300, 1200);
  // The name ends in .png but the content does not start like one, so pngSize has to judge by the
  // bytes and return nothing.
  std::ofstream(sprites / "fake.png") << "GIF89a not a png at all";
  // The locator has to be in place before the images in the scene ask for their sprite's size.
  engine.provide<eng::AssetLocator>(std::make_shared<FolderLocator>(sprites));
  loadScene(canvasWith(R"([
    { "name": "Plane", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
      "components": [ { "type": "Image", "sprite": "plane" } ] },
    { "name": "Fit", "rect": { "sizeDelta": [400, 400] },
      "components": [ { "type": "Image", "sprite": "plane", "preserveAspect": true } ] }
  ])"));
  EXPECT_EQ(eng::ui::pngSize(sprites / "plane.png"), Vec2(300, 1200));
  EXPECT_EQ(eng::ui::pngSize(sprites / "fake.png"), std::nullopt);
  EXPECT_EQ(eng::ui::pngSize(sprites / "missing.png"), std::nullopt);

  // The image's anchors span the whole canvas, yet its rectangle must come out at exactly the
  // picture's 300x1200, even taller than the window.
  comp<eng::ui::Image>("Canvas/Plane").setNativeSize();
  auto r = eng::ui::rectOnScreen(obj("Canvas/Plane"));
  EXPECT_EQ(r->max - r->min, Vec2(300, 1200));

  step();
  // Kept at 1:4 inside its 400×400 box, centred.
  const DrawCmd& fit = *drawnBy(obj("Canvas/Fit")).at(0);
  // Height is the limit: 400 high at 1:4 is 100 wide, so the corners lie 50 and 200 pixels from
  // the centre.
  EXPECT_EQ(fit.corners[0], Vec2(640 - 50, 360 - 200));
  EXPECT_EQ(fit.corners[2], Vec2(640 + 50, 360 + 200));
  EXPECT_EQ(fit.sprite, "plane");

  // Another picture on the same image is fitted by its own size (4:1 now).
  writePngHeader(sprites / "banner.png", 800, 200);
  // Only the name changes, so the size remembered for plane must not be used for banner; 800x200
  // fitted into 400 is 400x100.
  comp<eng::ui::Image>("Canvas/Fit").sprite.name = "banner";
  step();
  const DrawCmd& refit = *drawnBy(obj("Canvas/Fit")).at(0);
  EXPECT_EQ(refit.corners[0], Vec2(640 - 200, 360 - 50));
  EXPECT_EQ(refit.corners[2], Vec2(640 + 200, 360 + 50));
}

// Counts the measurements the UI asks for, at the estimate's proportions.
class CountingMeasurer : public eng::ui::TextMeasurer {
 public:
  using eng::ui::TextMeasurer::measure;
  // A wrapWidth of zero or less means a single line. Otherwise the width is capped and the height
  // grows by whole lines: text 250 wide wrapped at 100 takes three. The using line above keeps the
  // base class's other overloads visible.
  Vec2 measure(const std::string&, float size, const std::string& text,
               float wrapWidth) const override {
    ++calls;
    const Vec2 one = eng::ui::estimateText(size, text);
    if (wrapWidth <= 0 || one.x <= wrapWidth) return one;
    const float lines = std::ceil(one.x / wrapWidth);
    return {wrapWidth, one.y * lines};
  }
  // Mutable because measure is const but still has to count.
  mutable int calls = 0;
};

// Runs one label through texts of growing length, with a second label that does not ask to shrink
// as the control.
TEST_F(WidgetsTest, ShrinkToFitMakesLongTextsFitAndCutsWhatStillDoesNot) {
  auto measurer = std::make_shared<CountingMeasurer>();
  engine.provide<eng::ui::TextMeasurer>(measurer);
  // 0.55 × 20 = 11 units per character: 200 units hold 18 characters at full size.
  loadScene(canvasWith(R"([
    { "name": "Name", "rect": { "sizeDelta": [200, 30] },
      "components": [ { "type": "Text", "text": "Ana", "fontSize": 20, "wrap": false,
                        "shrinkToFit": true, "minFontSize": 12 } ] },
    { "name": "Fixed", "rect": { "sizeDelta": [200, 30] },
      "components": [ { "type": "Text", "text": "A very long caption that overflows", "fontSize": 20,
                        "wrap": false } ] }
  ])"));
  auto& name = comp<eng::ui::Text>("Canvas/Name");
  // Returns a copy of the command, so it stays usable after a later step rebuilds the draw list.
  auto drawn = [&](const std::string& path) { return *drawnBy(obj(path)).at(0); };
  struct Caso {
    std::string text;
    bool smaller, cut;
  };
  // 18 characters need 198 units and just fit at 20. 25 need 275, but only 165 at size 12, so
  // shrinking is enough. 37 still need about 244 at size 12, so that text is cut as well.
  for (const Caso& c :
       {Caso{"Ana", false, false}, Caso{"Maximiliano Jr", false, false},
        Caso{"Maximiliano Junior", false, false}, Caso{"Maximiliano Junior Santos", true, false},
        Caso{"Maximiliano Junior dos Santos Pereira", true, true}}) {
    SCOPED_TRACE(c.text);
    name.setText(c.text);
    step();
    const DrawCmd& cmd = drawn("Canvas/Name");
    EXPECT_EQ(cmd.fontSize < 20, c.smaller);
    EXPECT_GE(cmd.fontSize, 12);
    EXPECT_LE(eng::ui::estimateText(cmd.fontSize, cmd.text).x, 200 + 0.5f) << "fits its box";
    EXPECT_EQ(cmd.text != c.text, c.cut);
    if (c.cut) {
      // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes.
      EXPECT_EQ(cmd.text.substr(cmd.text.size() - 3), "\xE2\x80\xA6");
      EXPECT_EQ(cmd.text.substr(0, 11), "Maximiliano");
    }
    EXPECT_EQ(name.text, c.text) << "the label keeps its whole text";
  }
  EXPECT_EQ(drawn("Canvas/Fixed").fontSize, 20) << "only labels that ask for it shrink";

  // Worked out when something changes, not every frame.
  const int before = measurer->calls;
  steps(5);
  EXPECT_EQ(measurer->calls, before);
  obj("Canvas/Name").get<eng::ui::RectTransform>()->sizeDelta = {400, 30};
  step();
  EXPECT_GT(measurer->calls, before);
  // At size 20 the 37 characters need 407 units, so even in 400 the name is whole only at a
  // slightly smaller size.
  EXPECT_EQ(drawn("Canvas/Name").text, name.text) << "a wider box holds it whole";
}

// Bold type is wider: a measurer whose bold face takes a fifth more than its regular one.
class BoldWiderMeasurer : public CountingMeasurer {
 public:
  using CountingMeasurer::measure;
  // Delegates to the regular overload, which also does the counting, and widens only x: bold
  // letters take more room but the line keeps its height.
  Vec2 measure(const std::string& font, float size, bool bold, const std::string& text,
               float wrapWidth) const override {
    const Vec2 m = measure(font, size, text, wrapWidth);
    return bold ? Vec2(m.x * 1.2f, m.y) : m;
  }
};

// A label fits in the face it draws with: a text that fits its box in regular type
// shrinks (or is cut) when the label is bold, as that measurer says it needs.
TEST_F(WidgetsTest, ShrinkToFitMeasuresABoldLabelInItsBoldFace) {
  // Provided before the scene loads, so that the label is measured with it from its first frame.
  auto measurer = std::make_shared<BoldWiderMeasurer>();
  engine.provide<eng::ui::TextMeasurer>(measurer);
  loadScene(canvasWith(R"([
    { "name": "Name", "rect": { "sizeDelta": [200, 30] },
      "components": [ { "type": "Text", "text": "Maximiliano Jr", "fontSize": 20, "wrap": false,
                        "shrinkToFit": true, "minFontSize": 12 } ] }
  ])"));
  auto& name = comp<eng::ui::Text>("Canvas/Name");
  struct Caso {
    const char* text;
    bool bold;
    float size;  // drawn at
  };
  // 14 characters at 20: 154 units regular, 185 bold; 18 characters: 198 and 238.
  for (const Caso& c :
       {Caso{"Maximiliano Jr", false, 20}, Caso{"Maximiliano Jr", true, 20},
        Caso{"Maximiliano Junior", false, 20}, Caso{"Maximiliano Junior", true, 0}}) {
    SCOPED_TRACE(std::string(c.text) + (c.bold ? " bold" : ""));
    name.setText(c.text);
    // Bold is a plain field, so a change of face alone, with the same text, also has to make the
    // label work out its size again.
    name.bold = c.bold;
    step();
    const DrawCmd& cmd = *drawnBy(obj("Canvas/Name")).at(0);
    // A size of 0 in the table stands for "smaller than 20": 18 bold characters fit 200 units only
    // at about 16.8, and the exact result is left open.
    if (c.size > 0)
      EXPECT_EQ(cmd.fontSize, c.size);
    else
      EXPECT_LT(cmd.fontSize, 20) << "a bold label too wide in its face shrinks";
    // Measured again in the face it was drawn with, without wrapping, so a label sized by its
    // regular width would fail here.
    EXPECT_LE(measurer->measure("", cmd.fontSize, c.bold, cmd.text, 0).x, 200 + 0.5f)
        << "drawn at " << cmd.fontSize << ": " << cmd.text;
    EXPECT_EQ(cmd.bold, c.bold);
  }
}

// A particle burst plays each time its object is shown and is over after its lifetime.
TEST_F(WidgetsTest, ParticleBurstPlaysWhenShownAndEnds) {
  loadScene(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Boom", "active": false, "rect": {"sizeDelta": [10, 10]},
       "components": [{"type": "ParticleBurst", "count": 5000, "lifetime": 1}]}]}])");
  auto& burst = comp<eng::ui::ParticleBurst>("Canvas/Boom");
  // The object starts inactive, so these frames must not use up the burst.
  steps(2);
  EXPECT_EQ(burst.aliveCount(), 0) << "nothing before it is shown";
  obj("Canvas/Boom").setActive(true);
  step();
  // The scene asks for 5000 particles, but the component caps the number at kMaxCount.
  EXPECT_EQ(burst.aliveCount(), eng::ui::ParticleBurst::kMaxCount) << "a burst, not a flood";
  const auto drawn = std::count_if(draw->cmds.begin(), draw->cmds.end(),
                                   [&](const auto& c) { return c.source == &obj("Canvas/Boom"); });
  // Each living particle draws one command, all with the burst's object as their source.
  EXPECT_EQ(drawn, eng::ui::ParticleBurst::kMaxCount);
  // 61 frames of 1/60 second are about 1.017 seconds, just past the one-second lifetime.
  steps(61);
  EXPECT_EQ(burst.aliveCount(), 0) << "every particle lives at most its lifetime";
  // A wake-up time of 0 would ask for the next frame at once; no time at all, or a later one, lets
  // the engine rest.
  EXPECT_NE(engine.nextWakeUp(), std::optional<double>(0.0)) << "a spent burst lets it sleep";
  // No frame runs between hiding and showing, so the restart has to come from the switch itself
  // and not from a frame that saw the object hidden.
  obj("Canvas/Boom").setActive(false);
  obj("Canvas/Boom").setActive(true);
  step();
  EXPECT_GT(burst.aliveCount(), 0) << "shown again, it plays again";
}

}  // namespace
}  // namespace uitest
