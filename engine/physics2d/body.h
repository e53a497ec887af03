#pragma once
// A body: makes its object move under physics. Its shapes are the BoxShape2D and
// CircleShape2D components on the same object (a shape on an object without a body
// stands still where its object is, and follows it when moved).
//
// Each fixed step physics moves the object's world position (and, unless
// freezeRotation, its rotation about z), in canvas pixels; a UI object's anchored
// position follows at the next layout. Moving the object from code teleports the body.
//
//   "components": [{"type": "Body2D", "gravityScale": 5, "simulated": false},
//                  {"type": "BoxShape2D", "size": [200, 60], "trigger": true}]
//
// simulated off takes the body out of the world: it stays where it is, touches nothing
// (its overlaps end, with exits) and keeps its velocity for when it is switched back on.
#include "core/component.h"
#include "physics2d/backend.h"

namespace eng::physics2d {

class Physics2D;

class Body2D : public Component {
 public:
  float gravityScale = 1;  // times the world's gravity; 0: floats
  bool simulated = true;
  bool kinematic = false;  // moved only by its velocity, pushed by nothing
  bool freezeRotation = false;

  void reflect(Reflector& r) override;

  void setGravityScale(float scale);
  void setSimulated(bool on);
  void setKinematic(bool on);
  // Pixels per second; 0 before the body's first fixed step.
  Vec2 velocity() const;
  void setVelocity(Vec2 pixelsPerSecond);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics2D;
  BodyKind kind() const { return kinematic ? BodyKind::Kinematic : BodyKind::Dynamic; }
  Physics2D* physics() const;

  BodyId id_ = 0;
  Vec2 pendingVelocity_{0, 0};  // set before the body exists
  Vec3 lastPosition_{0, 0, 0};
  float lastAngle_ = 0;
};

}  // namespace eng::physics2d
