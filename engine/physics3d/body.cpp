/*
 * Passes a rigid body's settings and motion on to the simulation. Calls look up the Physics3D and
 * then the body's id, where 0 means there is no body to talk to; a setter then only updates the
 * component's own fields, and a velocity getter answers from them.
 */
#include "physics3d/body.h"

#include "physics3d/physics3d.h"

namespace eng::physics3d {

void RigidBody::reflect(Reflector& r) {
  field(r, "mass", mass);
  field(r, "useGravity", useGravity);
  field(r, "kinematic", kinematic);
  field(r, "freezeRotation", freezeRotation);
  field(r, "drag", drag);
}

Physics3D* RigidBody::physics() const { return Physics3D::of(engine()); }

void RigidBody::onEnable() {
  if (auto* p = physics()) p->changed(object());
}

void RigidBody::onDisable() {
  if (auto* p = physics()) p->removed(*this);
}

void RigidBody::setUseGravity(bool on) {
  useGravity = on;
  if (auto* p = physics())
    if (BodyId id = p->bodyOf(*this)) p->backend().setGravityEnabled(id, on);
}

void RigidBody::setKinematic(bool on) {
  kinematic = on;
  if (auto* p = physics())
    if (BodyId id = p->bodyOf(*this))
      p->backend().setKind(id, on ? BodyKind::Kinematic : BodyKind::Dynamic);
}

Vec3 RigidBody::velocity() const {
  auto* p = physics();
  const BodyId id = p ? p->bodyOf(*this) : 0;
  return id ? p->backend().velocity(id) : pendingVelocity_;
}

// Kept on every call, so that a velocity set while there is no body is not lost and velocity() can
// give it back.
void RigidBody::setVelocity(Vec3 v) {
  pendingVelocity_ = v;
  if (auto* p = physics())
    if (BodyId id = p->bodyOf(*this)) p->backend().setVelocity(id, v);
}

Vec3 RigidBody::angularVelocity() const {
  auto* p = physics();
  const BodyId id = p ? p->bodyOf(*this) : 0;
  return id ? p->backend().angularVelocity(id) : pendingAngular_;
}

void RigidBody::setAngularVelocity(Vec3 v) {
  pendingAngular_ = v;
  if (auto* p = physics())
    if (BodyId id = p->bodyOf(*this)) p->backend().setAngularVelocity(id, v);
}

// Nothing is kept here: without a body the force is dropped, unlike a velocity.
void RigidBody::addForce(Vec3 force, Vec3 torque) {
  if (auto* p = physics())
    if (BodyId id = p->bodyOf(*this)) p->backend().applyForce(id, force, torque);
}

}  // namespace eng::physics3d
