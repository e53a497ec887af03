#pragma once
// A canvas: the root of a UI tree, drawn over the window. Its reference size is
// scaled to the window (match 0: by width, 1: by height, between: a blend in log
// space), so a layout made for 1280×720 keeps its proportions on other windows. With
// `fit` the whole reference rectangle stays in view on every window shape (the smaller
// of the two scales; match is not used): what a screen laid out edge to edge needs.
// Canvases draw in sortOrder (higher on top; equal ones in scene order).
#include <string>

#include "core/component.h"
#include "ui/rect.h"

namespace eng::ui {

class Canvas : public Component {
 public:
  Vec2 referenceSize{1280, 720};
  float match = 0.5f;
  bool fit = false;
  int sortOrder = 0;
  // "overlay" or "camera"; both draw over the window for now.
  std::string renderMode = "overlay";

  void reflect(Reflector& r) override;

  // Window pixels per canvas unit for a window size.
  float scaleFor(Vec2 windowSize) const;
  // The canvas rectangle in canvas units (origin bottom-left).
  Rect rectFor(Vec2 windowSize) const;
};

// Fades and switches off a whole subtree: alpha multiplies every graphic below,
// interactable=false makes every control below non-interactable, blocksRaycasts=false
// lets presses pass through.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void reflect(Reflector& r) override;
};

}  // namespace eng::ui
