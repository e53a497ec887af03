/*
 * Carries a body's settings from the component to the simulation. Setters store the value in the
 * component first and reach the backend only while the body has an id; otherwise the stored value
 * goes in when Physics2D creates the body. Enabling only queues the body for the next fixed step.
 */
#include "physics2d/body.h"

#include "physics2d/physics2d.h"

namespace eng::physics2d {

void Body2D::reflect(Reflector& r) {
  field(r, "gravityScale", gravityScale);
  field(r, "simulated", simulated);
  field(r, "kinematic", kinematic);
  field(r, "freezeRotation", freezeRotation);
}

Physics2D* Body2D::physics() const { return Physics2D::of(engine()); }

void Body2D::onEnable() {
  if (auto* p = physics()) p->add(*this);
}

void Body2D::onDisable() {
  if (auto* p = physics()) p->remove(*this);
}

void Body2D::setGravityScale(float scale) {
  gravityScale = scale;
  if (auto* p = physics(); p && id_) p->backend().setGravityScale(id_, scale);
}

void Body2D::setSimulated(bool on) {
  if (simulated == on) return;
  simulated = on;
  if (auto* p = physics(); p && id_) {
    p->backend().setEnabled(id_, on);
    // Disabling ends the contacts in the backend at once; this sends their exits now instead of at
    // the next step.
    p->bodyChanged(*this);
  }
}

void Body2D::setKinematic(bool on) {
  kinematic = on;
  if (auto* p = physics(); p && id_) p->backend().setKind(id_, kind());
}

Vec2 Body2D::velocity() const {
  auto* p = physics();
  return p && id_ ? toPixels(p->backend().velocity(id_)) : pendingVelocity_;
}

void Body2D::setVelocity(Vec2 pixelsPerSecond) {
  pendingVelocity_ = pixelsPerSecond;
  if (auto* p = physics(); p && id_) p->backend().setVelocity(id_, toMetres(pixelsPerSecond));
}

}  // namespace eng::physics2d
