#pragma once
// Text extents for layout decisions the UI makes itself (caret, scrolling a field).
// The renderer knows the real glyphs: the app provides a TextMeasurer service backed
// by it; without one, an estimate of 0.55 × size per character is used.
#include <string>

#include "core/math.h"

namespace eng::ui {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height of text at size (same units as size); wrapWidth 0: one line per '\n'.
  virtual Vec2 measure(const std::string& font, float size, const std::string& text,
                       float wrapWidth) const = 0;
};

// Through the running engine's TextMeasurer, or the estimate.
Vec2 measureText(const std::string& font, float size, const std::string& text,
                 float wrapWidth = 0);
Vec2 estimateText(float size, const std::string& text);

}  // namespace eng::ui
