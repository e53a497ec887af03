#pragma once
// The simulation behind Physics3D: rigid bodies carrying shapes, stepped at a fixed
// rate, reporting when two bodies start and stop touching. Scene units (metres),
// seconds, quaternions.
//
// Bullet is the real one. The null backend moves dynamic bodies by their velocity and
// gravity and reports touches from overlapping world boxes, without pushing anything
// apart: enough for headless scenes whose components react to triggers and hits.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math.h"

namespace eng::physics3d {

using BodyId = uint32_t;  // 0: none

enum class BodyKind { Static, Kinematic, Dynamic };

struct ShapeSpec {
  enum class Kind { Box, Sphere, Mesh } kind = Kind::Box;
  Vec3 halfSize{0.5f, 0.5f, 0.5f};  // Box
  float radius = 0.5f;              // Sphere
  Vec3 offset{0, 0, 0};             // centre in the body's frame (scale applied)
  // Mesh: triangles in the body's frame (scale applied), three vertices each. Meshes
  // are for static bodies and triggers (terrain, buildings).
  std::vector<Vec3> triangles;
};

struct BodySpec {
  BodyKind kind = BodyKind::Dynamic;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float mass = 1;  // Dynamic only
  bool gravity = true;
  bool trigger = false;         // reports overlaps, never pushes or is pushed
  bool freezeRotation = false;  // Dynamic: contacts never turn it
  float friction = 0.5f;
  float bounciness = 0;
  float drag = 0;                 // linear damping, 0..1 per second
  std::vector<ShapeSpec> shapes;  // none: a sphere of radius 0.5
  // Bodies of one nonzero group never touch each other (an airplane and its sensors).
  uint64_t group = 0;
  uint64_t user = 0;  // handed back in contacts
};

// Two bodies began (or stopped) touching; user values of their BodySpecs. point is a
// world point of the touch (on begin; the bodies' midpoint when unknown).
struct Contact {
  uint64_t a = 0;
  uint64_t b = 0;
  bool trigger = false;  // at least one of them is a trigger
  bool begin = true;
  Vec3 point{0, 0, 0};
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void setGravity(Vec3 metresPerSecond2) = 0;

  virtual BodyId createBody(const BodySpec& spec) = 0;
  // Ends the body's contacts (reported by takeContacts).
  virtual void destroyBody(BodyId id) = 0;

  // Teleports (and wakes) the body; its velocity stays.
  virtual void setTransform(BodyId id, Vec3 position, Quat rotation) = 0;
  virtual Vec3 position(BodyId id) const = 0;
  virtual Quat rotation(BodyId id) const = 0;
  virtual void setVelocity(BodyId id, Vec3 metresPerSecond) = 0;
  virtual Vec3 velocity(BodyId id) const = 0;
  virtual void setAngularVelocity(BodyId id, Vec3 radiansPerSecond) = 0;
  virtual Vec3 angularVelocity(BodyId id) const = 0;
  // Force (newtons) at the centre and torque (newton metres) for the next step only.
  virtual void applyForce(BodyId id, Vec3 force, Vec3 torque) = 0;
  virtual void setGravityEnabled(BodyId id, bool on) = 0;
  virtual void setKind(BodyId id, BodyKind kind) = 0;

  virtual void step(float dt) = 0;
  // Contacts begun and ended since the last call, in the order they happened.
  virtual std::vector<Contact> takeContacts() = 0;
};

std::unique_ptr<Backend> makeBulletBackend();
std::unique_ptr<Backend> makeNullBackend();

}  // namespace eng::physics3d
