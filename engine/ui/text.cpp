/*
 * Draws a label, with its style taken from the theme and its size fitted to the rectangle if
 * shrinkToFit is set. Two results are kept between draws: the parsed alignment and the fitted text
 * and size. Both are checked against the inputs they were made from when asked for, so the public
 * fields can be assigned directly with no call to follow.
 */
#include "ui/text.h"

#include <algorithm>
#include <sstream>

#include "core/log.h"
#include "ui/text_metrics.h"
#include "ui/theme.h"
#include "ui/utf8.h"

namespace eng::ui {

// Both outputs are set even when the result is false: unknown words are skipped and the others
// still count. The centred defaults come first, so "top" gives top and centre, and an empty string
// gives the middle with true. If two words name the same axis, the later one wins.
bool parseAlignment(const std::string& s, render::HAlign& h, render::VAlign& v) {
  h = render::HAlign::Center;
  v = render::VAlign::Middle;
  std::string words = s;
  for (char& c : words)
    if (c == '-' || c == '_') c = ' ';
  std::istringstream in(words);
  std::string w;
  bool ok = true;
  while (in >> w) {
    if (w == "left")
      h = render::HAlign::Left;
    else if (w == "center" || w == "centre")
      h = render::HAlign::Center;
    else if (w == "right")
      h = render::HAlign::Right;
    else if (w == "top" || w == "upper")
      v = render::VAlign::Top;
    else if (w == "middle")
      v = render::VAlign::Middle;
    else if (w == "bottom" || w == "lower")
      v = render::VAlign::Bottom;
    else
      ok = false;
  }
  return ok;
}

Text::Text() {
  const TextStyle& body = Theme::current().bodyText();
  color = body.color;
  fontSize = body.size;
  bold = body.bold;
  raycastTarget = false;
}

// Copies the values and leaves the style field alone. An unknown name changes nothing.
bool Text::applyStyle(const std::string& name) {
  const TextStyle* s = Theme::current().text(name);
  if (!s) return false;
  color = s->color;
  fontSize = s->size;
  bold = s->bold;
  return true;
}

void Text::reflect(Reflector& r) {
  // The style has to be read before the fields it fills, so that a fontSize or bold given beside
  // it overrides the style's value. Comparing with the old name keeps a pass that leaves the style
  // as it was from overwriting those adjustments.
  const std::string before = style;
  field(r, "style", style);
  if (style != before && !style.empty() && !applyStyle(style))
    log::warn("Text: the theme has no text style '" + style + "'");
  field(r, "text", text);
  field(r, "font", font);
  field(r, "fontSize", fontSize);
  reflectGraphic(r);
  const std::string alignBefore = alignment;
  field(r, "alignment", alignment);
  // These two only receive the parse made for the warning; drawing parses again through hAlign()
  // and vAlign().
  render::HAlign h;
  render::VAlign v;
  if (alignment != alignBefore && !parseAlignment(alignment, h, v))
    log::warn("Text: alignment '" + alignment + "' is not like \"middle-center\"");
  field(r, "wrap", wrap);
  field(r, "bold", bold);
  field(r, "lineSpacing", lineSpacing);
  field(r, "shrinkToFit", shrinkToFit);
  field(r, "minFontSize", minFontSize);
}

std::string Text::fontName() const { return font.empty() ? Theme::current().font : font.name; }

void Text::parseAlignmentIfChanged() const {
  if (alignment == parsedAlignment_) return;
  parseAlignment(alignment, hAlign_, vAlign_);
  parsedAlignment_ = alignment;
}

render::HAlign Text::hAlign() const {
  parseAlignmentIfChanged();
  return hAlign_;
}

render::VAlign Text::vAlign() const {
  parseAlignmentIfChanged();
  return vAlign_;
}

bool Text::fits(const std::string& s, float size, Vec2 box) const {
  // Half a unit of slack: a text measured exactly as wide as its box fits.
  const Vec2 m = measureText(fontName(), size, bold, s, wrap ? box.x : 0);
  return wrap ? m.y <= box.y + 0.5f : m.x <= box.x + 0.5f;
}

void Text::refit(Vec2 box) {
  // The inputs are stored before the early returns, so a text that fits at once is remembered as
  // well and isn't measured again on the next draw.
  fitText_ = text;
  fitSize_ = fontSize;
  fitMin_ = minFontSize;
  fitBox_ = box;
  fitWrap_ = wrap;
  fitBold_ = bold;
  fitted_ = {text, fontSize};
  if (box.x <= 0 || box.y <= 0 || fits(text, fontSize, box)) return;
  // Never above fontSize, so a large minFontSize can't enlarge the text. With minFontSize 0, a
  // fontSize of 26 goes down to 15.6.
  const float smallest = minFontSize > 0 ? std::min(minFontSize, fontSize) : fontSize * 0.6f;
  // Steps of about 4 % keep this to a dozen measurements.
  for (float size = fontSize * 0.96f; size > smallest; size *= 0.96f) {
    fitted_.size = size;
    if (fits(text, size, box)) return;
  }
  fitted_.size = smallest;
  // Wrapped text that is still too tall stays whole at the smallest size; only a single line is
  // cut.
  if (wrap || fits(text, smallest, box)) return;
  // Still too wide on one line: keep as many characters as fit before an ellipsis.
  static const std::string ellipsis = "\xE2\x80\xA6";  // U+2026
  const size_t total = utf8::count(text);
  size_t lo = 0, hi = total;  // the longest prefix that fits lies in [lo, hi)
  // With 10 characters of which 6 fit, mid goes 5 (fits), 7 (too wide), 6 (fits), and the loop
  // ends with lo at 6. If nothing fits, lo stays 0 and the ellipsis stands alone.
  while (lo + 1 < hi) {
    const size_t mid = (lo + hi) / 2;
    if (fits(utf8::slice(text, 0, mid) + ellipsis, smallest, box))
      lo = mid;
    else
      hi = mid;
  }
  std::string kept = utf8::slice(text, 0, lo);
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  fitted_.text = kept + ellipsis;
}

const Text::Fitted& Text::fitted(Vec2 box) {
  if (!shrinkToFit) {
    fitted_ = {text, fontSize};
    return fitted_;
  }
  if (text != fitText_ || fontSize != fitSize_ || minFontSize != fitMin_ || wrap != fitWrap_ ||
      bold != fitBold_ || box.x != fitBox_.x || box.y != fitBox_.y)
    refit(box);
  return fitted_;
}

void Text::draw(DrawContext& ctx) {
  auto& c = ctx.add(render::DrawCmd::Kind::Text, ctx.frame.rect);
  c.tint = drawColor(ctx.frame.alpha);
  if (shrinkToFit) {
    // Fitting works in canvas units, and pixelScale is applied only afterwards, so a change of
    // pixelScale needs no new fit.
    const Fitted& f = fitted(ctx.frame.rect.size);
    c.text = f.text;
    c.fontSize = f.size * ctx.frame.pixelScale;
  } else {
    c.text = text;
    c.fontSize = fontSize * ctx.frame.pixelScale;
  }
  c.font = fontName();
  c.hAlign = hAlign();
  c.vAlign = vAlign();
  c.wrap = wrap;
  c.bold = bold;
  c.lineSpacing = lineSpacing;
  c.lookScale = ctx.frame.lookScale;
}

}  // namespace eng::ui
