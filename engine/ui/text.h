#pragma once
// A text label. "style" picks a theme text style (title, heading, body, caption,
// small, button, buttonSecondary, input, placeholder); fields given after it in a
// scene file adjust it. alignment is "<vertical>-<horizontal>" such as "middle-center"
// or "top-left" (either word alone keeps the other centred). Texts do not catch
// presses unless raycastTarget is set, so a label never hides its button.
#include <string>

#include "core/reflect.h"
#include "ui/graphic.h"

namespace eng::ui {

class Text : public Graphic {
 public:
  Text();
  std::string style;
  std::string text;  // UTF-8
  FontRef font;      // empty: the theme's font
  float fontSize;    // canvas units
  std::string alignment = "top-left";
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;
  bool hasContent() const override { return !text.empty(); }

  void setText(const std::string& t) { text = t; }
  bool applyStyle(const std::string& name);
  // The font asset drawn (the theme's when unset).
  std::string fontName() const;
  render::HAlign hAlign() const;
  render::VAlign vAlign() const;
};

// Parses an alignment string; false when a word is not an alignment.
bool parseAlignment(const std::string& s, render::HAlign& h, render::VAlign& v);

}  // namespace eng::ui
