#pragma once
// A crisp rounded rectangle with an optional border and soft shadow: cards,
// buttons, fields. "style" picks a look from the theme (card, primary, secondary,
// accent, success, error, input, toggleBox, toggleCheck, blocker); fields given
// after it in a scene file adjust that look.
#include <string>

#include "ui/graphic.h"

namespace eng::ui {

class Panel : public Graphic {
 public:
  Panel();
  std::string style;
  float radius = 0;       // canvas units
  float borderWidth = 0;  // canvas units
  Color borderColor{0, 0, 0, 0};
  float shadow = 0;  // canvas units

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;
  // The panel's opacity is its colour's alpha: the border and shadow fade with it.
  // A control may show its state in the border (a focused field) for a while.
  void setStateBorder(Color color, float width);
  void clearStateBorder() { stateBorderWidth_ = -1; }
  // Takes the colours and sizes of a theme panel style (false when there is none).
  bool applyStyle(const std::string& name);

 private:
  Color stateBorder_{0, 0, 0, 0};
  float stateBorderWidth_ = -1;
};

}  // namespace eng::ui
