#pragma once
// Text extents for layout decisions the UI makes itself (caret, scrolling a field).
// Measured by a TextMeasurer service when there is one, else by the Renderer service
// (the real glyphs), else estimated at 0.55 × size per character (tests, no window).
#include <string>

#include "core/math.h"

namespace eng::ui {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width and height of text at size (same units as size); wrapWidth 0: one line per '\n'.
  virtual Vec2 measure(const std::string& font, float size, const std::string& text,
                       float wrapWidth) const = 0;
  // In the bold face when bold; a measurer with one face for both measures as above.
  virtual Vec2 measure(const std::string& font, float size, bool bold, const std::string& text,
                       float wrapWidth) const {
    (void)bold;
    return measure(font, size, text, wrapWidth);
  }
};

// Through the running engine's TextMeasurer, or the estimate.
Vec2 measureText(const std::string& font, float size, const std::string& text, float wrapWidth = 0);
// The same in the bold face when bold: what a label that draws bold takes.
Vec2 measureText(const std::string& font, float size, bool bold, const std::string& text,
                 float wrapWidth = 0);
Vec2 estimateText(float size, const std::string& text);

}  // namespace eng::ui
