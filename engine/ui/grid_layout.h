#pragma once
// Places the active children (those with a RectTransform) in a grid of equal cells,
// filling rows (startAxis "horizontal") or columns ("vertical") from startCorner.
// constraint "fixedColumnCount"/"fixedRowCount" fixes that count to constraintCount;
// "flexible" fits as many cells across as the rectangle holds. The filled block is
// placed inside the padding by childAlignment (like a text's "middle-center").
#include <string>

#include "core/component.h"
#include "ui/rect.h"

namespace eng::ui {

class GridLayoutGroup : public Component {
 public:
  Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  std::string startCorner = "upper-left";  // upper-left, upper-right, lower-left, lower-right
  std::string startAxis = "horizontal";
  std::string constraint = "flexible";
  int constraintCount = 2;
  std::string childAlignment = "top-left";

  void reflect(Reflector& r) override;
  // Sets the children's anchors, positions and sizes for a rectangle of this object.
  void arrange(const Rect& rect);
};

}  // namespace eng::ui
