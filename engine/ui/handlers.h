#pragma once
// What the event system delivers. A press goes to the top-most raycast target
// under the pointer and, from there, to the nearest object up the parent chain
// whose components implement the handler; every handler on that object gets it.
// Positions are window pixels, origin top-left.
#include "core/math.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

struct PointerEvent {
  Vec2 position;              // the pointer now
  Vec2 pressPosition;         // where the press began
  Vec2 delta;                 // movement since the last drag event (drags only)
  GameObject* hit = nullptr;  // the top-most raycast target under the pointer, if any
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  // Press and release over the same handler, with no drag in between.
  virtual void onPointerClick(const PointerEvent&) {}
};

// Enter and exit of the pointer over an object or any of its children.
class HoverHandler {
 public:
  virtual ~HoverHandler() = default;
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}
};

// A drag begins once a held pointer has moved past the system's threshold; the
// drag then goes to the handler found at the press, wherever the pointer goes.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

// Where a drag ends: the nearest handler above the top-most target under the
// pointer, not counting the dragged object itself.
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void onDrop(const PointerEvent&, GameObject& dragged) = 0;
};

}  // namespace eng::ui
