/*
 * Starts draw commands from a rectangle's transformed corners and works out a graphic's final
 * colour.
 */
#include "ui/graphic.h"

namespace eng::ui {

render::DrawCmd& DrawContext::add(render::DrawCmd::Kind kind, const Rect& r) {
  render::DrawCmd& c = list.cmds.emplace_back();
  c.kind = kind;
  frame.corners(r, c.corners);
  c.source = &source;
  return c;
}

// The factors multiply: alpha 0.8, an opaque tint, shown_ 0.5 and group alpha 0.5 give 0.2.
Color Graphic::drawColor(float groupAlpha) const {
  return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
          color.a * stateTint_.a * shown_ * groupAlpha};
}

void Graphic::reflectGraphic(Reflector& r) {
  field(r, "color", color);
  field(r, "raycastTarget", raycastTarget);
}

}  // namespace eng::ui
