/*
 * Exercises a renderer that needs no window, through its draw, measure and capture calls. A draw
 * replaces the kept frame, and a capture afterwards writes an image from that frame's size and
 * clear colour, so each capture here follows a draw. Text measuring needs no earlier draw.
 */
#include "render/null_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace eng::render {
namespace {

TEST(NullRenderer, KeepsTheLastFrameAndCounts) {
  NullRenderer r;
  DrawList list;
  DrawCmd text;
  text.kind = DrawCmd::Kind::Text;
  text.text = "Olá";
  list.cmds.push_back(text);
  r.draw(list);
  list.cmds[0].text = "changed after drawing";
  r.draw(list);
  r.present();
  EXPECT_EQ(r.framesDrawn(), 2u);
  EXPECT_EQ(r.framesPresented(), 1u);
  ASSERT_EQ(r.lastFrame().cmds.size(), 1u);
  EXPECT_EQ(r.lastFrame().cmds[0].text, "changed after drawing");
  list.cmds.clear();  // the renderer holds its own copy
  EXPECT_EQ(r.lastFrame().cmds.size(), 1u);
  EXPECT_TRUE(r.isNull());
}

TEST(NullRenderer, MeasuresCodePointsNotBytes) {
  NullRenderer r;
  // Expected widths are 0.55 of the size per code point and heights 1.25 per line. At size 10 "one
  // two" would be 38.5 wide, over the wrap of 22, so it becomes two lines of 16.5, 25 high in all.
  struct Case {
    const char* text;
    float size, wrap;
    Vec2 expected;
  } cases[] = {
      {"Olá ✓", 20, 0, {5 * 11, 25}},  // 5 code points in 8 bytes
      {"", 20, 0, {0, 25}},            // an empty field still has a caret height
      {"one two", 10, 22, {3 * 5.5f, 2 * 12.5f}},
      {"a\nbcd", 10, 0, {3 * 5.5f, 2 * 12.5f}},
  };
  for (const Case& c : cases) {
    const Vec2 m = r.measureText("", c.size, c.text, c.wrap);
    EXPECT_FLOAT_EQ(m.x, c.expected.x) << c.text;
    EXPECT_FLOAT_EQ(m.y, c.expected.y) << c.text;
  }
}

TEST(NullRenderer, CapturesAPlainImageOfTheFrameSize) {
  NullRenderer r;
  const auto dir = std::filesystem::temp_directory_path() / "lumira-null-capture";
  std::filesystem::remove_all(dir);
  const auto png = dir / "nested" / "shot.png";
  DrawList list;
  list.windowSize = {64, 48};
  list.clearColor = Color::rgba8(10, 200, 30);
  r.draw(list);
  ASSERT_TRUE(r.capture(png));
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 64);
  EXPECT_EQ(s->h, 48);
  // The last pixel, row 47 and column 63, shows that the clear colour reaches the far corner.
  const auto* px = static_cast<const uint8_t*>(s->pixels) + 47 * s->pitch + 63 * 4;
  EXPECT_EQ(px[0], 10);
  EXPECT_EQ(px[1], 200);
  EXPECT_EQ(px[2], 30);
  EXPECT_EQ(px[3], 255);
  SDL_FreeSurface(s);
  std::filesystem::remove_all(dir);

  // A frame without area has nothing to encode, so capture must report failure.
  list.windowSize = {0, 0};
  r.draw(list);
  EXPECT_FALSE(r.capture(dir / "empty.png"));
}

}  // namespace
}  // namespace eng::render
