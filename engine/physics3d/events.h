#pragma once
// What 3D physics delivers to components, the way physics2d does: from the object of
// the body involved to the nearest object up the parent chain whose components
// implement the handler; every active, enabled handler on that object gets it. Both
// sides are told, each with the other as `other` and the other's tag (kept in the event
// so a handler can read it even if the other object is being destroyed).
//
// Timing. Enter and exit come at the fixed step in which two bodies, at least one of
// them a trigger, start or stop overlapping; collision enter and exit likewise for two
// solid bodies that start or stop touching (at least one of them dynamic or kinematic).
// Switching a collider or body off or destroying it ends its touches at once, with an
// exit each; replacing the scene ends everything silently.
#include <string>

#include "core/math.h"

namespace eng {
class GameObject;
}

namespace eng::physics3d {

struct TriggerEvent3D {
  GameObject* self = nullptr;   // the object whose collider touches (this handler's side)
  GameObject* other = nullptr;  // the object of the other collider
  std::string otherTag;
};

struct CollisionEvent3D {
  GameObject* self = nullptr;
  GameObject* other = nullptr;
  std::string otherTag;
  Vec3 point{0, 0, 0};             // where they touched (enter only)
  Vec3 relativeVelocity{0, 0, 0};  // other's velocity minus self's at the step, m/s
};

class ContactHandler3D {
 public:
  virtual ~ContactHandler3D() = default;
  virtual void onTriggerEnter3D(const TriggerEvent3D&) {}
  virtual void onTriggerExit3D(const TriggerEvent3D&) {}
  virtual void onCollisionEnter3D(const CollisionEvent3D&) {}
  virtual void onCollisionExit3D(const CollisionEvent3D&) {}
};

}  // namespace eng::physics3d
