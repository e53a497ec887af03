#include "ui/panel.h"

#include "core/log.h"
#include "ui/theme.h"

namespace eng::ui {

Panel::Panel() {
  const Theme& t = Theme::current();
  color = t.color("surface");
  radius = t.radius("medium");
}

bool Panel::applyStyle(const std::string& name) {
  const PanelStyle* s = Theme::current().panel(name);
  if (!s) return false;
  color = s->color;
  radius = s->radius;
  borderWidth = s->borderWidth;
  borderColor = s->borderColor;
  shadow = s->shadow;
  return true;
}

void Panel::reflect(Reflector& r) {
  const std::string before = style;
  field(r, "style", style);
  if (style != before && !style.empty() && !applyStyle(style))
    log::warn("Panel: the theme has no panel style '" + style + "'");
  reflectGraphic(r);
  field(r, "radius", radius);
  field(r, "borderWidth", borderWidth);
  field(r, "borderColor", borderColor);
  field(r, "shadow", shadow);
}

bool Panel::visible(float groupAlpha) const {
  const Color fill = drawColor(groupAlpha);
  const float factor = stateTint().a * shown() * groupAlpha;
  return fill.a > 0 || (borderWidth > 0 && borderColor.a * factor > 0);
}

void Panel::draw(DrawContext& ctx) {
  auto& c = ctx.add(render::DrawCmd::Kind::Panel, ctx.frame.rect);
  c.tint = drawColor(ctx.frame.alpha);
  const float px = ctx.frame.pixelScale;
  c.radius = radius * px;
  c.borderWidth = borderWidth * px;
  const Color tint = stateTint();
  c.border = {borderColor.r * tint.r, borderColor.g * tint.g, borderColor.b * tint.b,
              borderColor.a * tint.a * shown() * ctx.frame.alpha};
  c.shadow = shadow * px;
}

}  // namespace eng::ui
