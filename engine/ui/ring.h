#pragma once
// A ring drawn around a UI object's rectangle: the focus ring, a held piece's glow.
#include "render/draw_list.h"
#include "ui/layout.h"

namespace eng::ui {

// A hollow rounded rectangle pad window pixels outside frame's rectangle, its outer
// edge that far out, width pixels wide, its corners rounded by radius + pad.
void drawRing(render::DrawList& list, const UiFrame& frame, const GameObject& source, float pad,
              float width, float radius, Color color);

}  // namespace eng::ui
