/*
 * Draws a segment as one rounded Panel command in window pixels, with the corners worked out by
 * hand because the segment may slant.
 */
#include "ui/line.h"

#include <glm/geometric.hpp>

namespace eng::ui {

Line::Line() {
  color = {1, 1, 1, 1};
  raycastTarget = false;
}

void Line::reflect(Reflector& r) {
  reflectGraphic(r);
  field(r, "from", from);
  field(r, "to", to);
  field(r, "width", width);
}

void Line::draw(DrawContext& ctx) {
  const Vec2 a = ctx.frame.screen(from), b = ctx.frame.screen(to);
  const float len = glm::length(b - a);
  // Equal end points have no direction, and the division below would be by zero.
  if (len <= 0) return;
  // A rounded panel along the segment, its ends reaching half a width past the points.
  const float half = width * ctx.frame.pixelScale / 2;
  const Vec2 dir = (b - a) / len, n{-dir.y * half, dir.x * half};
  const Vec2 a2 = a - dir * half, b2 = b + dir * half;
  auto& c = ctx.list.cmds.emplace_back();
  c.kind = render::DrawCmd::Kind::Panel;
  // For a = (0,0), b = (10,0) and half = 2 the corners run (-2,-2), (12,-2), (12,2), (-2,2).
  c.corners[0] = a2 - n;
  c.corners[1] = b2 - n;
  c.corners[2] = b2 + n;
  c.corners[3] = a2 + n;
  c.source = &ctx.source;
  c.tint = drawColor(ctx.frame.alpha);
  c.radius = half;
}

}  // namespace eng::ui
