/*
 * Adds one hollow Panel command around a frame's rectangle, following its rotation.
 */
#include "ui/ring.h"

#include <algorithm>

namespace eng::ui {

void drawRing(render::DrawList& list, const UiFrame& f, const GameObject& source, float pad,
              float width, float radius, Color color) {
  // Keeps the divisions below finite when the object is squashed flat.
  const float px = std::max(f.pixelScale, 1e-3f);
  Rect r = f.rect;
  // At 2 pixels per unit, a pad of 6 moves each side out by 3 units.
  r.min -= Vec2(pad / px);
  r.size += Vec2(2 * pad / px);
  render::DrawCmd c;
  c.kind = render::DrawCmd::Kind::Panel;
  f.corners(r, c.corners);
  c.tint = color;
  c.border = color;
  c.borderWidth = width;
  c.radius = radius + pad;
  c.hollow = true;
  c.source = &source;
  list.cmds.push_back(c);
}

}  // namespace eng::ui
