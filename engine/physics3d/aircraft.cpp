#include "physics3d/aircraft.h"

#include <algorithm>
#include <cmath>

#include "physics3d/physics3d.h"

namespace eng::physics3d {

void AircraftController::reflect(Reflector& r) {
  field(r, "maxSpeed", maxSpeed);
  field(r, "acceleration", acceleration);
  field(r, "liftSpeed", liftSpeed);
  field(r, "drag", drag);
  field(r, "rollRate", rollRate);
  field(r, "pitchRate", pitchRate);
  field(r, "yawRate", yawRate);
  field(r, "alignment", alignment);
}

void AircraftController::setInput(float r, float p, float y, float t) {
  roll = std::clamp(r, -1.f, 1.f);
  pitch = std::clamp(p, -1.f, 1.f);
  yaw = std::clamp(y, -1.f, 1.f);
  throttle = std::clamp(t, 0.f, 1.f);
}

void AircraftController::fixedUpdate(float dt) {
  auto* rb = object().get<RigidBody>();
  auto* physics = Physics3D::of(engine());
  if (!rb || !physics) return;
  const Quat q = object().rotation();
  const Vec3 fwd = q * Vec3(0, 0, 1), up = q * Vec3(0, 1, 0), right = q * Vec3(1, 0, 0);
  const Vec3 v = rb->velocity();

  // Speed along the nose: thrust fading towards the top speed, drag always.
  float fs = glm::dot(v, fwd);
  fs += (throttle * acceleration * (1 - fs / std::max(maxSpeed, 0.1f)) - drag * fs) * dt;
  fs = std::clamp(fs, 0.f, maxSpeed);
  forwardSpeed_ = fs;
  // The rest of the velocity swings towards the nose; lift carries the weight at speed.
  Vec3 across = v - fwd * glm::dot(v, fwd);
  across *= std::max(0.f, 1 - alignment * dt);
  const float lift = std::min(std::pow(fs / std::max(liftSpeed, 0.1f), 2.f), 1.f);
  const float g = glm::length(physics->gravity());
  rb->setVelocity(fwd * fs + across + up * (g * lift * dt));

  // Turn rates in the airplane's own axes (a positive x turn lowers the nose, a
  // positive z turn raises the right wing), plus the turn a bank gives once flying.
  const float airborne = std::clamp(fs / std::max(liftSpeed, 0.1f), 0.f, 1.f);
  const float rightWingDown = -right.y;
  const Vec3 own{glm::radians(-pitch * pitchRate) * airborne, glm::radians(yaw * yawRate),
                 glm::radians(-roll * rollRate) * airborne};
  const Vec3 bankTurn{0, glm::radians(rightWingDown * yawRate * 1.5f) * airborne, 0};
  rb->setAngularVelocity(q * own + bankTurn);
}

}  // namespace eng::physics3d
