#pragma once
// Questions tests and scripts ask of the UI, in window pixels (origin top-left),
// and a click that goes through the real hit test, so whatever covers a control
// catches the click instead.
#include <optional>
#include <string>

#include "core/engine.h"
#include "core/object.h"

namespace eng::ui {

struct ScreenRect {
  Vec2 corners[4];  // top-left, top-right, bottom-right, bottom-left (rotation applied)
  Vec2 min, max;    // the bounding box
  Vec2 center() const { return (corners[0] + corners[2]) * 0.5f; }
};

// The object's rectangle in the window; nullopt when it is not under a canvas.
std::optional<ScreenRect> rectOnScreen(const GameObject& obj);
// The object's pivot in the window ((0,0) when it is not under a canvas).
Vec2 screenPoint(const GameObject& obj);
// The centre of its rectangle in the window.
Vec2 screenCenter(const GameObject& obj);
// A window point in obj's own space (canvas units), e.g. to follow a drag.
std::optional<Vec2> screenToLocal(const GameObject& obj, Vec2 windowPoint);
// Moves obj so its pivot sits at a window point (through its parent's space).
void moveToScreenPoint(GameObject& obj, Vec2 windowPoint);
// Moves obj by a distance in window pixels (a drag's delta), whatever the scale and
// rotation above it.
void moveByScreenDelta(GameObject& obj, Vec2 windowDelta);

// Active, under an enabled canvas, not faded out, and it or something under it
// draws something inside the window.
bool isVisible(const GameObject& obj);
// The field's text, the object's Text, or the first Text below it ("" when none).
std::string labelText(const GameObject& obj);
// Active and has an interactable control (not switched off by a CanvasGroup).
bool isInteractable(const GameObject& obj);

// Presses and releases at obj's centre through the UI's hit test, now. True when
// the press landed on obj (or something inside it); false when something covered it
// or there is no UiSystem.
bool click(Engine& engine, GameObject& obj);
// The top-most visible, interactable button whose label reads text.
GameObject* buttonWithLabel(Engine& engine, const std::string& text);

}  // namespace eng::ui
