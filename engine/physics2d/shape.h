#pragma once
// Shapes of an object in 2D physics, sized in canvas pixels about the object's pivot
// (times the object's scale when the shape is made). A trigger only reports overlaps
// (see trigger.h); a solid shape is pushed and pushes. Switching the component off
// takes the shape out of the world; on again puts it back at the next fixed step.
//
// A shape belongs to the Body2D on its own object; without one it stands still and
// follows its object when moved (a dragged piece, a target area). Two shapes report an
// overlap only when at least one of them is a trigger, and not when both are solid
// shapes without bodies; two triggers without bodies do report.
#include <cstdint>

#include "core/component.h"
#include "physics2d/backend.h"

namespace eng::physics2d {

class Physics2D;

class Shape2D : public Component {
 public:
  bool trigger = false;
  Vec2 offset{0, 0};  // centre relative to the pivot, pixels
  float friction = 0.4f;
  float bounciness = 0;  // 0: stops dead, 1: bounces back as fast

  void reflect(Reflector& r) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  // The shape in metres, scaled by the object's scale.
  virtual ShapeSpec spec(Vec2 scale) const = 0;

 private:
  friend class Physics2D;
  uint64_t key_ = 0;  // names the shape in contacts; 0 while out of the world
  ShapeId shape_ = 0;
  BodyId body_ = 0;
  bool ownBody_ = false;  // a standing body of its own (no Body2D on the object)
  Vec3 lastPosition_{0, 0, 0};
  float lastAngle_ = 0;
};

class BoxShape2D : public Shape2D {
 public:
  Vec2 size{100, 100};
  void reflect(Reflector& r) override;

 protected:
  ShapeSpec spec(Vec2 scale) const override;
};

class CircleShape2D : public Shape2D {
 public:
  float radius = 50;
  void reflect(Reflector& r) override;

 protected:
  ShapeSpec spec(Vec2 scale) const override;
};

}  // namespace eng::physics2d
