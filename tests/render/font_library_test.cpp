#include "render/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace eng::render {
namespace {

bool hasSystemFonts() {
  return std::filesystem::exists(FontLibrary::kAndika) &&
         std::filesystem::exists(FontLibrary::kDejaVu);
}

int inkIn(const TextBitmap& b, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = std::max(0, x0); x < std::min(b.width, x1); ++x)
      n += b.coverage[static_cast<size_t>(y) * b.width + x] > 128;
  return n;
}

TEST(FontLibrary, DrawsSymbolsTheMainFontLacksWithTheFallback) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  FontLibrary fonts(nullptr);
  ASSERT_TRUE(fonts.available());
  const TextStyle style{"", 32, false, 1};
  const float hello = fonts.measure(style, "Hello ", 0).x;
  const Vec2 all = fonts.measure(style, "Hello ✓", 0);
  EXPECT_GT(all.x, hello + 10);  // the check mark has a real advance
  const TextBitmap b = fonts.rasterize(style, "Hello ✓", 0, HAlign::Left);
  EXPECT_EQ(b.width, static_cast<int>(std::ceil(all.x)));
  EXPECT_EQ(b.height, static_cast<int>(std::ceil(all.y)));
  EXPECT_GT(inkIn(b, 0, static_cast<int>(hello)), 50);
  EXPECT_GT(inkIn(b, static_cast<int>(hello), b.width), 20) << "no ink where ✓ should be";
}

// One face serves every size of its file: going from size to size and back measures
// and draws exactly as a library that only ever saw that size.
TEST(FontLibrary, ASizeAfterOtherSizesIsAsItsOwn) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  FontLibrary shared(nullptr);
  for (int px : {18, 40, 18, 27, 40}) {
    SCOPED_TRACE(px);
    FontLibrary fresh(nullptr);
    const TextStyle style{"", px, px == 27, 1};
    const std::string text = "Sao Paulo ✓ wraps here";
    EXPECT_EQ(shared.measure(style, text, 150), fresh.measure(style, text, 150));
    const TextBitmap a = shared.rasterize(style, text, 150, HAlign::Center);
    const TextBitmap b = fresh.rasterize(style, text, 150, HAlign::Center);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.coverage == b.coverage);
  }
}

TEST(FontLibrary, UnknownFontFallsBackAndWrappingAddsLines) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  FontLibrary fonts(nullptr);
  const Vec2 a = fonts.measure({"", 24, false, 1}, "Avião à vista", 0);
  const Vec2 b = fonts.measure({"no-such-font", 24, false, 1}, "Avião à vista", 0);
  EXPECT_EQ(a, b);
  const Vec2 wrapped = fonts.measure({"", 24, false, 1}, "Avião à vista", a.x / 2);
  EXPECT_LE(wrapped.x, a.x / 2);
  EXPECT_GT(wrapped.y, a.y * 1.5f);
  EXPECT_GT(fonts.measure({"", 24, true, 1}, "Avião", 0).x,
            fonts.measure({"", 24, false, 1}, "Avião", 0).x);
}

TEST(FontLibrary, CentredLinesAreAlignedInsideTheBitmap) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  FontLibrary fonts(nullptr);
  const TextBitmap b = fonts.rasterize({"", 24, false, 1}, "WWWWWWWW\ni", 0, HAlign::Center);
  // The short second line sits in the middle: no ink in its left or right quarter.
  int left = 0, right = 0, middle = 0;
  for (int y = b.height / 2 + 2; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const bool ink = b.coverage[static_cast<size_t>(y) * b.width + x] > 128;
      if (x < b.width / 4)
        left += ink;
      else if (x >= b.width * 3 / 4)
        right += ink;
      else
        middle += ink;
    }
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_GT(middle, 5);
}

}  // namespace
}  // namespace eng::render
