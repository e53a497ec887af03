#pragma once
// A text label. "style" picks a theme text style (title, heading, body, caption,
// small, button, buttonSecondary, button-<panel style> for the label on a button of
// that style, input, placeholder); fields given after it in a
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
  // For texts that vary (a player's name): when the text does not fit the rectangle
  // (its width on one line; its height when wrapping), the size shrinks down to
  // minFontSize (0: 60 % of fontSize) and then, on one line, the text is cut with "…".
  // Measured in the face drawn (bold type is wider). Worked out again only when the
  // text, the size, the boldness or the rectangle changes.
  bool shrinkToFit = false;
  float minFontSize = 0;

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;
  bool hasContent() const override { return !text.empty(); }

  void setText(const std::string& t) { text = t; }
  bool applyStyle(const std::string& name);
  // The font asset drawn (the theme's when unset).
  std::string fontName() const;
  render::HAlign hAlign() const;
  render::VAlign vAlign() const;

  // What is drawn in a box of that size (canvas units): the text and size after fitting.
  struct Fitted {
    std::string text;
    float size = 0;
  };
  const Fitted& fitted(Vec2 box);

 private:
  bool fits(const std::string& s, float size, Vec2 box) const;
  void refit(Vec2 box);

  // alignment as last parsed: a draw parses it again only once it has changed.
  void parseAlignmentIfChanged() const;
  mutable std::string parsedAlignment_ = "top-left";
  mutable render::HAlign hAlign_ = render::HAlign::Left;
  mutable render::VAlign vAlign_ = render::VAlign::Top;

  Fitted fitted_;
  // What fitted_ was worked out for.
  std::string fitText_;
  float fitSize_ = -1, fitMin_ = -1;
  Vec2 fitBox_{-1, -1};
  bool fitWrap_ = false;
  bool fitBold_ = false;  // bold type is wider
};

// Parses an alignment string; false when a word is not an alignment.
bool parseAlignment(const std::string& s, render::HAlign& h, render::VAlign& v);

}  // namespace eng::ui
