/*
 * Measures text through the best source the running engine offers, and falls back to a rough count
 * of characters when there is no engine or neither service.
 */
#include "ui/text_metrics.h"

#include <algorithm>

#include "core/engine.h"
#include "render/renderer.h"
#include "ui/utf8.h"

namespace eng::ui {

// For size 20, "ab\nabcd" has 2 lines and a widest line of 4, giving 44 by 48. Empty text still
// counts as one line. Wrapping isn't considered, so a long line stays one line here.
Vec2 estimateText(float size, const std::string& text) {
  size_t lines = 1, widest = 0, current = 0;
  const auto off = utf8::offsets(text);
  for (size_t i = 0; i + 1 < off.size(); ++i) {
    if (text[off[i]] == '\n') {
      ++lines;
      current = 0;
    } else {
      widest = std::max(widest, ++current);
    }
  }
  return {0.55f * size * float(widest), 1.2f * size * float(lines)};
}

Vec2 measureText(const std::string& font, float size, const std::string& text, float wrapWidth) {
  return measureText(font, size, false, text, wrapWidth);
}

Vec2 measureText(const std::string& font, float size, bool bold, const std::string& text,
                 float wrapWidth) {
  if (Engine* e = Engine::currentPtr()) {
    if (auto* m = e->service<TextMeasurer>()) return m->measure(font, size, bold, text, wrapWidth);
    // Widths grow in proportion to the size, so canvas units in give canvas units out.
    if (auto* r = e->service<render::Renderer>())
      return r->measureText(font, size, bold, text, wrapWidth);
  }
  return estimateText(size, text);
}

}  // namespace eng::ui
