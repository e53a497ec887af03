#pragma once
// Line breaking shared by every backend, so measureText and the drawn label agree.
// Text is split into lines at '\n' and, with a wrap width, greedily at spaces; a
// word longer than the width is broken between code points. Each line is a list of
// runs, each drawn by one face (the primary font, or a fallback for glyphs it lacks).
#include <cstddef>
#include <string_view>
#include <vector>

namespace eng::render {

// Decodes the code point at s[i] and moves i past it; malformed bytes give U+FFFD.
char32_t decodeUtf8(std::string_view s, size_t& i);
size_t countCodePoints(std::string_view s);

// What the layout needs to know about the fonts.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Index of the face that draws cp (0: primary).
  virtual int faceFor(char32_t cp) = 0;
  // Advance width in pixels of a run drawn with one face.
  virtual float width(int face, std::string_view utf8) = 0;
  virtual float lineHeight() = 0;
};

struct TextRun {
  int face = 0;
  size_t begin = 0, end = 0;  // byte range in the laid-out text
  float x = 0, width = 0;
};

struct TextLine {
  std::vector<TextRun> runs;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;  // at least one, possibly empty
  float width = 0;              // widest line
  float height = 0;
  float lineStep = 0;  // distance between baselines
};

// wrapWidth <= 0: no wrapping. Runs point into text, which must outlive the layout.
TextLayout layoutText(std::string_view text, float wrapWidth, float lineSpacing,
                      TextMetrics& metrics);

}  // namespace eng::render
