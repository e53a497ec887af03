#pragma once
// A straight line between two points of the interface, `width` canvas units wide with
// round ends: the lines a matching board draws from an item to its partner.
//
//   {"type": "Line", "from": [-200, 40], "to": [180, -60], "width": 8, "color": "#FFFFFF"}
//
// Points are in the object's own space (canvas units, the space its children are placed
// in); screenToLocal (ui/query.h) turns a window point, a pointer or another object's
// screenPoint, into it. A line whose two points are equal draws nothing. It catches no
// presses.
#include "ui/graphic.h"

namespace eng::ui {

class Line : public Graphic {
 public:
  Line();
  Vec2 from{0, 0};
  Vec2 to{0, 0};
  float width = 4;  // canvas units

  void reflect(Reflector& r) override;
  void draw(DrawContext& ctx) override;
  bool hasContent() const override { return from != to && width > 0; }
};

}  // namespace eng::ui
