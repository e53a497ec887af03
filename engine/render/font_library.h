#pragma once
// Fonts for text drawing: opened by asset name through the AssetLocator, falling
// back to Andika (made for beginning readers) and then DejaVu Sans. Glyphs the
// chosen font lacks (✓, ✗, arrows) are drawn with DejaVu Sans. Text is rasterised
// into an 8-bit coverage bitmap; colour is applied when drawing.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "render/draw_list.h"
#include "render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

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

  Vec2 measure(const TextStyle& style, std::string_view text, float wrapWidth);
  // Lines are aligned within the bitmap's width.
  TextBitmap rasterize(const TextStyle& style, std::string_view text, float wrapWidth,
                       HAlign align);

  static constexpr const char* kAndika = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
  static constexpr const char* kAndikaBold = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf";
  static constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

 private:
  struct Faces {
    TTF_Font* face[2] = {nullptr, nullptr};  // primary, glyph fallback (may be null)
  };
  // The faces for a style, set to its size. One font file is opened once (per synthetic
  // bold) and resized as asked: a face per size held its own copy of the font's
  // tables and shaping data, megabytes over a screen's dozen sizes. What this returns
  // is good until the next call.
  Faces faces(const TextStyle& style);
  std::string resolve(const std::string& name, bool bold, bool& synthBold);
  TTF_Font* open(const std::string& path, int size, bool synthBold);

  const Engine* engine_;
  bool ttfReady_ = false;
  struct Open {
    TTF_Font* font;
    int size;  // the size it is set to now
  };
  std::map<std::string, Open> open_;  // path|synth
  std::set<std::string> failed_;
  std::set<std::string> warned_;
};

}  // namespace eng::render
