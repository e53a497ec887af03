/*
 * Draws one rounded rectangle whose look starts from the theme, can be replaced by a named style
 * and can have its border overridden for a while. Sizes stay in canvas units until draw()
 * multiplies them by the frame's pixel scale.
 */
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
  // Applied before the fields below are visited, so values read there win over the style. An
  // unchanged name leaves the current look alone.
  if (style != before && !style.empty() && !applyStyle(style))
    log::warn("Panel: the theme has no panel style '" + style + "'");
  reflectGraphic(r);
  field(r, "radius", radius);
  field(r, "borderWidth", borderWidth);
  field(r, "borderColor", borderColor);
  field(r, "shadow", shadow);
}

void Panel::setStateBorder(Color color, float width) {
  stateBorder_ = color;
  stateBorderWidth_ = width;
}

void Panel::draw(DrawContext& ctx) {
  auto& c = ctx.add(render::DrawCmd::Kind::Panel, ctx.frame.rect);
  c.tint = drawColor(ctx.frame.alpha);
  const float px = ctx.frame.pixelScale;
  c.radius = radius * px;
  // A negative width means no override, so a state border of width 0 still counts and hides the
  // normal one.
  const bool state = stateBorderWidth_ >= 0;
  const Color border = state ? stateBorder_ : borderColor;
  // White leaves the state colour as it was given; the normal border follows the control's tint.
  c.borderWidth = (state ? stateBorderWidth_ : borderWidth) * px;
  // The drawn border's alpha is relative to the command's opacity (tint.a).
  const Color tint = state ? Color{1, 1, 1, 1} : stateTint();
  c.border = {border.r * tint.r, border.g * tint.g, border.b * tint.b, border.a};
  c.shadow = shadow * px;
}

}  // namespace eng::ui
