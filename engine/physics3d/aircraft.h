#pragma once
// A simple physics aircraft: on the object with the RigidBody (gravity on), it turns
// the four-axis input into motion each fixed step. Throttle pushes along the nose up to
// `maxSpeed`; lift grows with the forward speed and carries the weight at `liftSpeed`
// and above; drag slows it; the velocity swings towards the nose (so it flies where it
// points); roll, pitch and yaw turn it at their rates. On the ground (below liftSpeed)
// it rolls along the runway.
//
//   {"type": "AircraftController", "maxSpeed": 60, "liftSpeed": 25}
//   plane->get<AircraftController>()->setInput(roll, pitch, yaw, throttle);
//
// Axes: roll −1..1 (positive: right wing down), pitch −1..1 (positive: nose up), yaw
// −1..1 (positive: nose right), throttle 0..1. Speeds in m/s, rates in degrees/s.
#include "core/component.h"
#include "core/math.h"

namespace eng::physics3d {

class AircraftController : public Component {
 public:
  float maxSpeed = 60;
  float acceleration = 8;  // m/s² at full throttle
  float liftSpeed = 25;    // forward speed whose lift equals the weight
  float drag = 0.05f;      // share of the speed lost per second with the throttle closed
  float rollRate = 90, pitchRate = 45, yawRate = 30;
  float alignment = 2;  // per second: how fast the velocity turns to the nose

  float roll = 0, pitch = 0, yaw = 0, throttle = 0;  // the input, kept until changed

  void reflect(Reflector& r) override;

  void setInput(float rollAxis, float pitchAxis, float yawAxis, float throttleAxis);
  float forwardSpeed() const { return forwardSpeed_; }

 protected:
  void fixedUpdate(float dt) override;

 private:
  float forwardSpeed_ = 0;
};

}  // namespace eng::physics3d
