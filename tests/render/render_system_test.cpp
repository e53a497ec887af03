#include "render/render_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "render/draw_list_hash.h"
#include "render/null_renderer.h"

namespace eng::render {
namespace {

DrawList sampleList() {
  DrawList list;
  DrawCmd sprite;
  sprite.corners[0] = {0, 0}, sprite.corners[1] = {10, 0};
  sprite.corners[2] = {10, 10}, sprite.corners[3] = {0, 10};
  sprite.sprite = "plane";
  DrawCmd panel = sprite;
  panel.kind = DrawCmd::Kind::Panel;
  panel.sprite.clear();
  panel.radius = 8;
  DrawCmd text = sprite;
  text.kind = DrawCmd::Kind::Text;
  text.sprite.clear();
  text.text = "Olá";
  list.cmds = {sprite, panel, text};
  return list;
}

class RenderSystemTest : public ::testing::Test {
 protected:
  RenderSystemTest() : list(engine.provide(std::make_shared<DrawList>(sampleList()))) {}

  // One frame as the engine runs it: the UI filled the list, then render, then end.
  bool frame() {
    system.render(engine);
    system.endFrame(engine);
    return !system.lastFrameSkipped();
  }

  Engine engine{{{}, {}, 7}};
  DrawList& list;
  NullRenderer renderer;
  RenderSystem system{renderer};
};

TEST_F(RenderSystemTest, SkipsUnchangedFramesAndDrawsChangedOnes) {
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());  // same list: nothing drawn, nothing presented
  EXPECT_EQ(renderer.framesDrawn(), 1u);
  EXPECT_EQ(renderer.framesPresented(), 1u);

  list.cmds[0].tint.a = 0.5f;
  EXPECT_TRUE(frame());
  EXPECT_EQ(renderer.lastFrame().cmds[0].tint.a, 0.5f);

  list.cmds[0].source = reinterpret_cast<const GameObject*>(&list);  // not visible
  EXPECT_FALSE(frame());

  system.requestRedraw();  // e.g. the window was exposed
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());

  EXPECT_EQ(renderer.framesPresented(), 3u);
  EXPECT_EQ(system.framesPresented(), 3u);
  EXPECT_EQ(system.framesSkipped(), 3u);
  ASSERT_TRUE(system.firstPresentSeconds().has_value());
  EXPECT_GT(*system.firstPresentSeconds(), 0);
  EXPECT_LT(*system.firstPresentSeconds(), secondsSinceProcessStart() + 1e-6);
}

TEST(RenderSystem, DrawsNothingWithoutADrawList) {
  Engine engine{{{}, {}, 7}};
  NullRenderer renderer;
  RenderSystem system{renderer};
  system.render(engine);
  system.endFrame(engine);
  EXPECT_TRUE(system.lastFrameSkipped());
  EXPECT_EQ(renderer.framesDrawn(), 0u);
  EXPECT_EQ(renderer.framesPresented(), 0u);
}

TEST(DrawListHash, EveryVisibleFieldChangesTheHash) {
  const DrawList base = sampleList();
  const uint64_t h = hashDrawList(base);
  EXPECT_EQ(hashDrawList(sampleList()), h);
  const std::pair<const char*, std::function<void(DrawList&)>> edits[] = {
      {"window size", [](DrawList& l) { l.windowSize.x = 1920; }},
      {"clear colour", [](DrawList& l) { l.clearColor.g = 0.5f; }},
      {"order", [](DrawList& l) { std::swap(l.cmds[0], l.cmds[1]); }},
      {"one less", [](DrawList& l) { l.cmds.pop_back(); }},
      {"corner", [](DrawList& l) { l.cmds[0].corners[2].y = 11; }},
      {"tint", [](DrawList& l) { l.cmds[0].tint.r = 0.9f; }},
      {"sprite", [](DrawList& l) { l.cmds[0].sprite = "plane2"; }},
      {"uv", [](DrawList& l) { l.cmds[0].uv.z = 0.5f; }},
      {"fill", [](DrawList& l) { l.cmds[0].fill = FillMethod::Radial360; }},
      {"fill amount", [](DrawList& l) { l.cmds[0].fillAmount = 0.25f; }},
      {"fill origin", [](DrawList& l) { l.cmds[0].fillOrigin = 2; }},
      {"fill direction", [](DrawList& l) { l.cmds[0].fillClockwise = false; }},
      {"radius", [](DrawList& l) { l.cmds[1].radius = 4; }},
      {"border", [](DrawList& l) { l.cmds[1].borderWidth = 2; }},
      {"border colour", [](DrawList& l) { l.cmds[1].border.a = 1; }},
      {"shadow", [](DrawList& l) { l.cmds[1].shadow = 6; }},
      {"text", [](DrawList& l) { l.cmds[2].text = "Ola"; }},
      {"font", [](DrawList& l) { l.cmds[2].font = "title"; }},
      {"font size", [](DrawList& l) { l.cmds[2].fontSize = 25; }},
      {"alignment", [](DrawList& l) { l.cmds[2].hAlign = HAlign::Center; }},
      {"vertical alignment", [](DrawList& l) { l.cmds[2].vAlign = VAlign::Bottom; }},
      {"wrap", [](DrawList& l) { l.cmds[2].wrap = false; }},
      {"bold", [](DrawList& l) { l.cmds[2].bold = true; }},
      {"line spacing", [](DrawList& l) { l.cmds[2].lineSpacing = 1.2f; }},
  };
  for (const auto& [what, edit] : edits) {
    DrawList changed = sampleList();
    edit(changed);
    EXPECT_NE(hashDrawList(changed), h) << what;
  }
}

TEST(DrawListHash, StringBoundariesAreHashed) {
  DrawList a = sampleList(), b = sampleList();
  a.cmds[2].text = "ab";
  a.cmds[2].font = "c";
  b.cmds[2].text = "a";
  b.cmds[2].font = "bc";
  EXPECT_NE(hashDrawList(a), hashDrawList(b));
}

}  // namespace
}  // namespace eng::render
