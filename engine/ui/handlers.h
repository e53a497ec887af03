#pragma once
// What the event system delivers. A press goes to the top-most raycast target
// under the pointer and, from there, to the nearest object up the parent chain
// whose components implement the handler; every handler on that object gets it.
// Positions are window pixels, origin top-left.
//
// Drags have a second way in for people who cannot hold and move a pointer: a
// click (or Enter on the focused piece) picks a piece up, a click (or Enter on the
// focused target) drops it, Escape puts it back. The UI system then sends the very
// same begin / drag / drop / end a pointer drag sends, over a few frames, so a
// handler never needs to know which way the piece travelled.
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
  // Drags only: the object whose DropHandler would take the piece if it were let go
  // here (nullptr: over no target). The dragged piece itself never counts.
  GameObject* dropTarget = nullptr;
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
// The object that owns a DragHandler is a drag piece: it takes the keyboard focus
// and a click picks it up (see above). onEndDrag always comes last, after any
// onDrop, so a piece can spring back in it.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

// Where a drag ends: the nearest handler above the top-most target under the
// pointer, not counting the dragged object itself. Its object needs a graphic that
// catches raycasts. While a piece is picked up, drop targets join the keyboard
// focus order.
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void onDrop(const PointerEvent&, GameObject& dragged) = 0;
};

// Escape that no text field and no picked-up piece took: it goes to the handlers
// on the top-most object (in draw order) that has one, e.g. to close a panel.
class CancelHandler {
 public:
  virtual ~CancelHandler() = default;
  virtual void onCancel() = 0;
};

}  // namespace eng::ui
