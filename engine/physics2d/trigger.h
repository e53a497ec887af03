#pragma once
// What physics delivers to components, the way the UI delivers pointer events: from
// the object of the shape involved to the nearest object up the parent chain whose
// components implement the handler; every active, enabled handler on that object gets
// it. Both sides are told, each with the other as `other`.
//
// Timing. Enter and exit come at the fixed step in which two shapes, at least one of
// them a trigger, start or stop overlapping; stay comes at every later step while they
// still overlap. Switching a shape off, destroying it or its body, or switching its
// body's simulation off ends its overlaps at once, with an exit each (an object being
// destroyed hears nothing more itself; the object it overlapped still gets its exit).
// Replacing the scene ends everything silently.
//
// The pointers are valid for the call; keep the other object as a Handle<GameObject>
// (core/handle.h) to use it later.
namespace eng {
class GameObject;
}

namespace eng::physics2d {

struct TriggerEvent {
  GameObject* self = nullptr;   // the object whose shape overlaps (on this handler's side)
  GameObject* other = nullptr;  // the object of the other shape
};

class TriggerHandler {
 public:
  virtual ~TriggerHandler() = default;
  virtual void onTriggerEnter(const TriggerEvent&) {}
  virtual void onTriggerStay(const TriggerEvent&) {}
  virtual void onTriggerExit(const TriggerEvent&) {}
};

}  // namespace eng::physics2d
