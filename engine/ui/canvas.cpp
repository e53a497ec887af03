/*
 * Turns a window size into a canvas scale, and from that into the canvas rectangle in its own
 * units.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "ui/choice.h"

namespace eng::ui {

void Canvas::reflect(Reflector& r) {
  field(r, "referenceSize", referenceSize);
  field(r, "match", match);
  field(r, "fit", fit);
  field(r, "sortOrder", sortOrder);
  field(r, "renderMode", renderMode);
  checkChoice("Canvas", "renderMode", renderMode, {"overlay", "camera"});
}

float Canvas::scaleFor(Vec2 window) const {
  if (window.x <= 0 || window.y <= 0 || referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
  if (fit) return std::min(window.x / referenceSize.x, window.y / referenceSize.y);
  const float m = std::clamp(match, 0.f, 1.f);
  const float byWidth = std::log(window.x / referenceSize.x);
  const float byHeight = std::log(window.y / referenceSize.y);
  // Blending logs makes opposite ratios cancel out: at match 0.5, twice the width and half the
  // height give exp(0) = 1, where a plain average would give 1.25.
  return std::exp(byWidth + (byHeight - byWidth) * m);
}

// A 2560×1440 window at scale 2 is a 1280×720 canvas.
Rect Canvas::rectFor(Vec2 window) const { return {{0, 0}, window / scaleFor(window)}; }

void CanvasGroup::reflect(Reflector& r) {
  field(r, "alpha", alpha);
  field(r, "interactable", interactable);
  field(r, "blocksRaycasts", blocksRaycasts);
}

}  // namespace eng::ui
