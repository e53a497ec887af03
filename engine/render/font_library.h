#pragma once
// Fonts for text drawing: opened by asset name through the AssetLocator, falling
// back to Andika (made for beginning readers) and then DejaVu Sans. Glyphs the
// chosen font lacks (✓, ✗, arrows) are drawn with DejaVu Sans. Text is rasterised
// into an 8-bit coverage bitmap; colour is applied when drawing.
//
// A family's faces are font assets of their own, named by faceAssetName(): "andika"
// is the regular face, "andika-bold" the bold one. Bold text is drawn and measured
// with the bold face; a family without one is drawn bold from its regular face
// (synthetic bold, wider and blurrier), and the log says so once per family.
//
// A font file is opened once (per synthetic bold) and serves every size through a
// size object of its own, so switching sizes keeps what each size has made: a
// glyph's metrics and coverage are made once per (file, pixel size, glyph) and kept
// within a byte budget (the least recently used sizes go first). Lines are shaped
// (kerning, marks) and placed on whole pixels with light hinting.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "render/draw_list.h"
#include "render/text_layout.h"

namespace eng {
class Engine;
}

namespace eng::render {

struct TextStyle {
  std::string font;  // asset name; empty: the theme's
  int pixelSize = 24;
  bool bold = false;
  float lineSpacing = 1;
};

// The asset name of a family's face: the family itself, or "<family>-bold".
std::string faceAssetName(std::string_view family, bool bold);

// The font file a style is drawn with; synthetic: its bold is made from a regular face.
struct FaceChoice {
  std::string file;
  bool synthetic = false;
};

struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width × height, rows top first
};

class FontLibrary {
 public:
  // engine may be null (then only the system fonts are used).
  explicit FontLibrary(const Engine* engine);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // False when not even a fallback font opens; then measure() uses fixed proportions
  // and rasterize() gives empty bitmaps.
  bool available();
  // The face style's text is drawn (and measured) with; an empty file when none opens.
  FaceChoice face(const TextStyle& style);

  Vec2 measure(const TextStyle& style, std::string_view text, float wrapWidth);
  // Lines are aligned within the bitmap's width.
  TextBitmap rasterize(const TextStyle& style, std::string_view text, float wrapWidth,
                       HAlign align);

  struct GlyphStats {
    size_t rendered = 0;  // glyph coverages made, since start (cache misses)
    size_t reused = 0;    // glyph coverages drawn from the cache, since start
    size_t bytes = 0;     // coverage held now
    size_t sizes = 0;     // (file, pixel size) pairs held now
  };
  GlyphStats glyphStats() const;
  // Coverage kept beyond this many bytes drops the least recently used sizes (never
  // the one being drawn). 384 KiB by default: a screen's sizes with room to spare.
  void setGlyphBudget(size_t bytes);

  static constexpr const char* kAndika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
  static constexpr const char* kAndikaBold = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";
  static constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::render
