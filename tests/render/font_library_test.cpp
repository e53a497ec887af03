#include "render/font_library.h"

#include "core/asset_locator.h"
#include "core/engine.h"
#include "core/log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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

// An independent rasteriser to hold the glyph cache to: each run drawn whole by
// SDL_ttf with a font opened for that size alone (nothing kept between sizes), laid
// out by the same line breaker and joined the same way.
class ReferenceFonts {
 public:
  ReferenceFonts() { ready_ = TTF_Init() == 0; }
  ~ReferenceFonts() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
  }

  // synthBold: the regular file made bold by the library, as for a font asset without
  // a bold file.
  TextBitmap rasterize(const TextStyle& style, const std::string& text, float wrap, HAlign align,
                       bool synthBold = false) {
    TTF_Font* face[2] = {
        font(style.bold && !synthBold ? FontLibrary::kAndikaBold : FontLibrary::kAndika,
             style.pixelSize, synthBold),
        font(style.bold ? FontLibrary::kDejaVuBold : FontLibrary::kDejaVu, style.pixelSize)};
    Metrics m(face);
    const TextLayout layout = layoutText(text, wrap, style.lineSpacing, m);
    TextBitmap out;
    out.width = std::max(1, static_cast<int>(std::ceil(layout.width)));
    out.height = std::max(1, static_cast<int>(std::ceil(layout.height)));
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (size_t li = 0; li < layout.lines.size(); ++li) {
      const TextLine& line = layout.lines[li];
      float shift = 0;
      if (align == HAlign::Center) shift = (layout.width - line.width) / 2;
      if (align == HAlign::Right) shift = layout.width - line.width;
      const int baseY = static_cast<int>(std::lround(layout.lineStep * static_cast<float>(li)));
      for (const TextRun& r : line.runs) {
        const std::string run = text.substr(r.begin, r.end - r.begin);
        SDL_Surface* s = TTF_RenderUTF8_Blended(face[r.face], run.c_str(), {255, 255, 255, 255});
        if (!s) continue;
        const int ox = static_cast<int>(std::lround(r.x + shift));
        const int oy = baseY + TTF_FontAscent(face[0]) - TTF_FontAscent(face[r.face]);
        for (int y = 0; y < s->h; ++y)
          for (int x = 0; x < s->w; ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= out.width || ty >= out.height) continue;
            const auto* row =
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            const auto a = static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
            uint8_t& d = out.coverage[static_cast<size_t>(ty) * out.width + tx];
            d = std::max(d, a);
          }
        SDL_FreeSurface(s);
      }
    }
    return out;
  }

 private:
  class Metrics : public TextMetrics {
   public:
    explicit Metrics(TTF_Font* f[2]) : f_{f[0], f[1]} {}
    int faceFor(char32_t cp) override {
      if (cp < 0x20 || TTF_GlyphIsProvided32(f_[0], cp)) return 0;
      return TTF_GlyphIsProvided32(f_[1], cp) ? 1 : 0;
    }
    float width(int face, std::string_view utf8) override {
      const std::string s(utf8);
      int w = 0, h = 0;
      return TTF_SizeUTF8(f_[face], s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.f;
    }
    float lineHeight() override { return static_cast<float>(TTF_FontLineSkip(f_[0])); }

   private:
    TTF_Font* f_[2];
  };

  TTF_Font* font(const char* path, int px, bool synthBold = false) {
    TTF_Font*& f = fonts_[std::string(path) + "|" + std::to_string(px) + (synthBold ? "b" : "")];
    if (!f) {
      f = TTF_OpenFont(path, px);
      if (f && synthBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    return f;
  }

  bool ready_ = false;
  std::map<std::string, TTF_Font*> fonts_;
};

class RegularOnly : public AssetLocator {
 public:
  std::optional<std::filesystem::path> find(AssetKind kind,
                                            const std::string& name) const override {
    if (kind == AssetKind::Font && name == "regular") return FontLibrary::kAndika;
    return std::nullopt;
  }
};

// A catalog's fonts: a family with its bold face, and one without.
class TwoFamilies : public AssetLocator {
 public:
  std::optional<std::filesystem::path> find(AssetKind kind,
                                            const std::string& name) const override {
    if (kind != AssetKind::Font) return std::nullopt;
    if (name == "andika" || name == "regular") return FontLibrary::kAndika;
    if (name == "andika-bold") return FontLibrary::kAndikaBold;
    return std::nullopt;
  }
};

int differingPixels(const TextBitmap& a, const TextBitmap& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.coverage.size(); ++i) n += a.coverage[i] != b.coverage[i];
  return n;
}

// The cache changes how often a glyph is made, never what a label looks like: pixel
// for pixel the reference's, for kerned pairs, accents, the fallback's symbols,
// wrapping and alignment, bold, small and large sizes, whichever size came before.
TEST(FontLibrary, LabelsAreThoseOfAFontOpenedForTheirSizeAlone) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  struct Case {
    const char* text;
    int px;
    bool bold;
    float wrap;
    HAlign align;
  };
  const Case cases[] = {
      {"What is she wearing? A scarf, gloves and boots.", 24, false, 0, HAlign::Left},
      {"What is she wearing? A scarf, gloves and boots.", 48, false, 400, HAlign::Center},
      {"What is she wearing? A scarf, gloves and boots.", 24, false, 300, HAlign::Right},
      {"AVATAR Wave To fi fl ffi \"quoted\" (brackets) 1,234.50", 31, false, 0, HAlign::Left},
      {"Avião à vista — café, São Paulo, naïve", 18, false, 0, HAlign::Left},
      {"Right ✓  Wrong ✗  → next", 27, true, 0, HAlign::Center},
      {"Perfect score!", 64, true, 0, HAlign::Left},
      {"tiny text at eleven pixels", 11, false, 80, HAlign::Left},
      {"Two lines\nof text", 36, false, 0, HAlign::Center},
      {"   ", 24, false, 0, HAlign::Left},
  };
  // "regular" is a font asset without a bold file: its bold is made by the library.
  Engine engine{{{}, {}, 7}};
  engine.provide<AssetLocator>(std::make_shared<RegularOnly>());
  FontLibrary fonts(&engine);
  ReferenceFonts reference;
  for (int round = 0; round < 2; ++round)  // the second round from a warm cache
    for (const Case& c : cases)
      for (const bool synth : {false, true}) {
        if (synth && !c.bold) continue;
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.px) +
                     (c.bold ? synth ? " made bold" : " bold" : ""));
        const TextStyle style{synth ? "regular" : "", c.px, c.bold, 1};
        const TextBitmap want = reference.rasterize(style, c.text, c.wrap, c.align, synth);
        const TextBitmap got = fonts.rasterize(style, c.text, c.wrap, c.align);
        EXPECT_EQ(differingPixels(got, want), 0)
            << got.width << "x" << got.height << " against " << want.width << "x" << want.height;
        const Vec2 m = fonts.measure(style, c.text, c.wrap);
        EXPECT_EQ(std::max(1, static_cast<int>(std::ceil(m.x))), want.width) << "measured wider";
        EXPECT_EQ(std::max(1, static_cast<int>(std::ceil(m.y))), want.height);
      }
}

// Bold text is drawn with the family's bold file and measured as drawn; a family with
// no bold file is made bold from its regular one, which the log says once.
TEST(FontLibrary, BoldTextIsDrawnAndMeasuredWithTheBoldFace) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  std::vector<std::string> warnings;
  log::setSink([&](log::Level level, std::string_view line) {
    if (level == log::Level::Warn) warnings.emplace_back(line);
  });
  Engine engine{{{}, {}, 7}};
  engine.provide<AssetLocator>(std::make_shared<TwoFamilies>());
  FontLibrary fonts(&engine);
  struct Case {
    const char* font;
    bool bold;
    const char* file;
    bool synthetic;
  };
  const Case cases[] = {
      {"andika", false, FontLibrary::kAndika, false},
      {"andika", true, FontLibrary::kAndikaBold, false},
      {"regular", false, FontLibrary::kAndika, false},
      {"regular", true, FontLibrary::kAndika, true},
      {"", true, FontLibrary::kAndikaBold, false},  // no asset named: the system's Andika
  };
  const std::string text = "Choose your airplane, then take off!";
  ReferenceFonts reference;
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.font) + (c.bold ? " bold" : ""));
      const TextStyle style{c.font, 28, c.bold, 1};
      const FaceChoice face = fonts.face(style);
      EXPECT_EQ(face.file, c.file);
      EXPECT_EQ(face.synthetic, c.synthetic);
      // Drawn as the reference draws that file, and measured as wide as drawn.
      const TextBitmap got = fonts.rasterize(style, text, 0, HAlign::Left);
      EXPECT_EQ(
          differingPixels(got, reference.rasterize(style, text, 0, HAlign::Left, c.synthetic)), 0);
      EXPECT_EQ(static_cast<int>(std::ceil(fonts.measure(style, text, 0).x)), got.width);
    }
  log::setSink({});
  ASSERT_EQ(warnings.size(), 1u) << "once per family, however often it is drawn";
  EXPECT_NE(warnings[0].find("'regular-bold'"), std::string::npos) << warnings[0];
  // The bold file's advances are wider than the regular's: a bold label measured with
  // the regular face would come out short of what is drawn.
  EXPECT_GT(fonts.measure({"andika", 28, true, 1}, text, 0).x,
            fonts.measure({"andika", 28, false, 1}, text, 0).x + 10);
  EXPECT_EQ(faceAssetName("andika", true), "andika-bold");
  EXPECT_EQ(faceAssetName("andika", false), "andika");
}

// A label at 24, then 48, then 24 again makes each glyph once per size.
TEST(FontLibrary, EachGlyphIsMadeOncePerSize) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  FontLibrary fonts(nullptr);
  const std::string text = "banana bread";
  const size_t distinct = 7;  // b a n r e d and the (empty) space
  const TextStyle small{"", 24, false, 1}, large{"", 48, false, 1};
  const TextBitmap first = fonts.rasterize(small, text, 0, HAlign::Left);
  EXPECT_EQ(fonts.glyphStats().rendered, distinct);
  fonts.rasterize(large, text, 0, HAlign::Left);
  EXPECT_EQ(fonts.glyphStats().rendered, 2 * distinct);
  const size_t reusedBefore = fonts.glyphStats().reused;
  const TextBitmap again = fonts.rasterize(small, text, 0, HAlign::Left);
  EXPECT_EQ(fonts.glyphStats().rendered, 2 * distinct) << "24 was made again after 48";
  EXPECT_EQ(fonts.glyphStats().reused - reusedBefore, text.size());
  EXPECT_EQ(differingPixels(again, first), 0);
  // Measuring at a third size makes no coverage at all.
  fonts.measure({"", 30, false, 1}, text, 0);
  EXPECT_EQ(fonts.glyphStats().rendered, 2 * distinct);
  EXPECT_EQ(fonts.glyphStats().sizes, 3u);
}

// Beyond the budget the least recently used sizes go (never the one drawing), and a
// size made again draws as before.
TEST(FontLibrary, SizesBeyondTheBudgetGoLeastRecentlyUsedFirst) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  FontLibrary fonts(nullptr);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const TextBitmap first = fonts.rasterize({"", 40, false, 1}, text, 0, HAlign::Left);
  const size_t oneSize = fonts.glyphStats().bytes;
  fonts.setGlyphBudget(oneSize * 5 / 2);
  for (int px : {41, 42, 43, 44}) fonts.rasterize({"", px, false, 1}, text, 0, HAlign::Left);
  EXPECT_LE(fonts.glyphStats().bytes, oneSize * 5 / 2);
  EXPECT_GE(fonts.glyphStats().sizes, 1u);
  const size_t made = fonts.glyphStats().rendered;
  fonts.rasterize({"", 44, false, 1}, text, 0, HAlign::Left);
  EXPECT_EQ(fonts.glyphStats().rendered, made) << "the latest size was dropped";
  EXPECT_EQ(differingPixels(fonts.rasterize({"", 40, false, 1}, text, 0, HAlign::Left), first), 0);
  EXPECT_GT(fonts.glyphStats().rendered, made) << "40 should have been dropped and made again";
  // A budget under one label's glyphs still draws it whole.
  fonts.setGlyphBudget(1);
  EXPECT_EQ(differingPixels(fonts.rasterize({"", 40, false, 1}, text, 0, HAlign::Left), first), 0);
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

// Each face holds its file's pages: a font file is mapped once for the regular face and
// its synthetic bold, and the fallback is opened only by a character the font lacks.
TEST(FontLibrary, FilesAreMappedOnceAndTheFallbackOnlyWhenNeeded) {
  if (!hasSystemFonts()) GTEST_SKIP() << "fonts-sil-andika / fonts-dejavu-core not installed";
  auto mappings = [](const char* file) {
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) n += line.find(file) != std::string::npos;
    return n;
  };
  const int andikaBefore = mappings(FontLibrary::kAndika);
  const int dejavuBefore = mappings(FontLibrary::kDejaVu);
  Engine engine{{{}, {}, 7}};
  engine.provide<AssetLocator>(std::make_shared<RegularOnly>());
  {
    FontLibrary fonts(&engine);
    const TextStyle plain{"", 24, false, 1}, madeBold{"regular", 24, true, 1};
    EXPECT_GT(inkIn(fonts.rasterize(plain, "Hello, São Paulo", 0, HAlign::Left), 0, 400), 50);
    EXPECT_GT(inkIn(fonts.rasterize(madeBold, "Hello", 0, HAlign::Left), 0, 400), 50);
    fonts.measure(madeBold, "Perfect score!", 0);
    EXPECT_EQ(mappings(FontLibrary::kAndika) - andikaBefore, 1) << "one mapping for both faces";
    EXPECT_EQ(mappings(FontLibrary::kDejaVu), dejavuBefore) << "the fallback opened unneeded";
    const TextBitmap mark = fonts.rasterize(plain, "Wrong ✗", 0, HAlign::Left);  // not in Andika
    EXPECT_EQ(mappings(FontLibrary::kDejaVu) - dejavuBefore, 1);
    const int word = static_cast<int>(fonts.measure(plain, "Wrong ", 0).x);
    EXPECT_GT(inkIn(mark, word, mark.width), 20) << "no ink where ✗ should be";
  }
  EXPECT_EQ(mappings(FontLibrary::kAndika), andikaBefore) << "let go with the library";
  EXPECT_EQ(mappings(FontLibrary::kDejaVu), dejavuBefore);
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
