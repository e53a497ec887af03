#include "ui/text.h"

#include <sstream>

#include "core/log.h"
#include "ui/theme.h"

namespace eng::ui {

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

bool Text::applyStyle(const std::string& name) {
  const TextStyle* s = Theme::current().text(name);
  if (!s) return false;
  color = s->color;
  fontSize = s->size;
  bold = s->bold;
  return true;
}

void Text::reflect(Reflector& r) {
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
  render::HAlign h;
  render::VAlign v;
  if (alignment != alignBefore && !parseAlignment(alignment, h, v))
    log::warn("Text: alignment '" + alignment + "' is not like \"middle-center\"");
  field(r, "wrap", wrap);
  field(r, "bold", bold);
  field(r, "lineSpacing", lineSpacing);
}

std::string Text::fontName() const { return font.empty() ? Theme::current().font : font.name; }

render::HAlign Text::hAlign() const {
  render::HAlign h;
  render::VAlign v;
  parseAlignment(alignment, h, v);
  return h;
}

render::VAlign Text::vAlign() const {
  render::HAlign h;
  render::VAlign v;
  parseAlignment(alignment, h, v);
  return v;
}

void Text::draw(DrawContext& ctx) {
  auto& c = ctx.add(render::DrawCmd::Kind::Text, ctx.frame.rect);
  c.tint = drawColor(ctx.frame.alpha);
  c.text = text;
  c.font = fontName();
  c.fontSize = fontSize * ctx.frame.pixelScale;
  c.hAlign = hAlign();
  c.vAlign = vAlign();
  c.wrap = wrap;
  c.bold = bold;
  c.lineSpacing = lineSpacing;
}

}  // namespace eng::ui
