#pragma once
// A rigid body: makes its object (and the solid colliders on it) move under physics.
// Each fixed step physics writes the object's world position and rotation; moving the
// object from code teleports the body.
//
//   "components": [{"type": "RigidBody", "mass": 1200, "useGravity": false},
//                  {"type": "BoxCollider", "size": [10, 3, 12]}]
//
// useGravity off makes it float (an airplane flown by its controller); kinematic moves
// it only by its velocity (set from code), pushed by nothing but still reporting hits.
// A body without a solid collider on its object gets a small sphere (radius 0.5).
#include "core/component.h"
#include "core/math.h"

namespace eng::physics3d {

class Physics3D;

class RigidBody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  bool kinematic = false;
  bool freezeRotation = false;
  float drag = 0;  // 0..1: share of the velocity lost per second

  void reflect(Reflector& r) override;

  void setUseGravity(bool on);
  void setKinematic(bool on);
  // Metres per second; what was set before the body's first fixed step until then.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vec3 v);
  // For the next fixed step only (call from fixedUpdate): newtons and newton metres.
  void addForce(Vec3 force, Vec3 torque = {0, 0, 0});

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class Physics3D;
  Physics3D* physics() const;
  Vec3 pendingVelocity_{0, 0, 0};
  Vec3 pendingAngular_{0, 0, 0};
};

}  // namespace eng::physics3d
