#pragma once
// Where UI objects land in the window: each object's frame maps its own space
// (canvas units, y up) to window pixels (origin top-left, y down), through every
// anchor, localPosition, localRotation and localScale from its canvas down.
#include <optional>

#include "core/math.h"
#include "core/object.h"
#include "ui/rect.h"

namespace eng::ui {

class Canvas;

struct UiFrame {
  const Canvas* canvas = nullptr;
  Mat4 toScreen{1};
  Rect rect;             // the object's rectangle in its own space
  float pixelScale = 1;  // window pixels per unit of the object's space (vertically)
  float alpha = 1;       // product of the CanvasGroups above
  float lookScale = 1;   // the pressed and lifted looks' share of pixelScale
  bool interactable = true;
  bool blocksRaycasts = true;

  Vec2 screen(Vec2 local) const;
  // Corners in window pixels: top-left, top-right, bottom-right, bottom-left.
  void corners(const Rect& r, Vec2 out[4]) const;
  // The window point in the object's space; nullopt when the object is squashed flat.
  std::optional<Vec2> toLocal(Vec2 screenPoint) const;
  bool hit(Vec2 screenPoint) const;
};

// The outermost canvas above obj (or obj's own), nullptr when it is not under one.
GameObject* canvasObjectOf(const GameObject& obj);
UiFrame canvasFrame(GameObject& canvasObject, Vec2 windowSize);
// The frame of child inside its parent's frame; lays the child out on the way.
// pressFeedback adds the pressed controls' shrink (drawing only, never hit-testing).
UiFrame childFrame(const UiFrame& parent, GameObject& child, bool pressFeedback);
// A picked-up piece draws a little larger about its pivot (drawing only, like the
// press shrink); nullptr: none.
void setLifted(const GameObject* obj, float scale);
// Lets a layout group on obj place its children before they are laid out.
void arrangeChildren(GameObject& obj, const UiFrame& frame);
// obj's frame, laid out fresh from its canvas; nullopt when it is not under a canvas.
std::optional<UiFrame> frameOf(const GameObject& obj, Vec2 windowSize);
std::optional<UiFrame> frameOf(const GameObject& obj);

// The window size the UI of the running engine lays out for (1280×720 without a UiSystem).
Vec2 currentWindowSize();

}  // namespace eng::ui
