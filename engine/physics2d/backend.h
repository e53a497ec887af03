#pragma once
// The simulation behind Physics2D: bodies carrying shapes, stepped at a fixed rate,
// reporting when two shapes start and stop touching. Everything here is in metres,
// seconds and radians; Physics2D converts from the UI's pixels (see units.h).
//
// Box2D is the real one; the null backend keeps every body where it is put and reports
// no contacts, for builds and tools that load scenes without simulating them.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/math.h"

namespace eng::physics2d {

using BodyId = uint32_t;   // 0: none
using ShapeId = uint32_t;  // 0: none

enum class BodyKind { Static, Kinematic, Dynamic };

struct BodySpec {
  BodyKind kind = BodyKind::Dynamic;
  Vec2 position{0, 0};
  float angle = 0;
  Vec2 velocity{0, 0};
  float gravityScale = 1;
  bool fixedRotation = false;
  bool enabled = true;   // a disabled body is not simulated and touches nothing
  bool canSleep = true;  // a resting body may stop being checked until something wakes it
};

struct ShapeSpec {
  enum class Kind { Box, Circle } kind = Kind::Box;
  Vec2 halfSize{0.5f, 0.5f};  // Box
  float radius = 0.5f;        // Circle
  Vec2 offset{0, 0};          // centre, in the body's frame
  bool sensor = false;        // reports overlaps, never pushes
  float density = 1;
  float friction = 0.4f;
  float restitution = 0;
  uint64_t user = 0;  // handed back in contacts
};

// Two shapes began (or stopped) touching; user values of their ShapeSpecs.
struct Contact {
  uint64_t a = 0;
  uint64_t b = 0;
  bool sensor = false;  // at least one of them is a sensor
  bool begin = true;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void setGravity(Vec2 metresPerSecond2) = 0;

  virtual BodyId createBody(const BodySpec& spec) = 0;
  // Destroying a body or a shape ends its contacts (reported by takeContacts).
  virtual void destroyBody(BodyId id) = 0;
  virtual ShapeId createShape(BodyId body, const ShapeSpec& spec) = 0;
  virtual void destroyShape(ShapeId id) = 0;

  // Teleports (and wakes) the body; its velocity stays.
  virtual void setTransform(BodyId id, Vec2 position, float angle) = 0;
  virtual Vec2 position(BodyId id) const = 0;
  virtual float angle(BodyId id) const = 0;
  virtual void setVelocity(BodyId id, Vec2 metresPerSecond) = 0;
  virtual Vec2 velocity(BodyId id) const = 0;
  virtual void setGravityScale(BodyId id, float scale) = 0;
  virtual void setKind(BodyId id, BodyKind kind) = 0;
  virtual void setEnabled(BodyId id, bool enabled) = 0;

  virtual void step(float dt) = 0;
  // Contacts begun and ended since the last call, in the order they happened.
  virtual std::vector<Contact> takeContacts() = 0;
};

std::unique_ptr<Backend> makeBox2DBackend();
std::unique_ptr<Backend> makeNullBackend();

}  // namespace eng::physics2d
