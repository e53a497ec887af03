#pragma once
// Colliders of an object in 3D physics, sized in the object's local units (times its
// scale when the collider is put in the world). A trigger only reports overlaps (with
// enter and exit, events.h); a solid collider pushes and is pushed (with a RigidBody)
// and reports collisions. Switching the component off takes it out of the world.
//
//   {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "trigger": true}
//   {"type": "SphereCollider", "radius": 3}
//   {"type": "MeshCollider"}   // the triangles of the MeshRenderer on the same object
//
// A MeshCollider takes its triangles from the object's MeshRenderer (or the MeshLibrary
// mesh it names in `mesh`) when it is put in the world; it is meant for standing things
// (terrain, buildings). Exact: hits come from the narrow phase, not bounding boxes.
#include <string>
#include <vector>

#include "core/component.h"
#include "core/math.h"

namespace eng::physics3d {

struct ShapeSpec;

class Collider : public Component {
 public:
  bool trigger = false;
  Vec3 center{0, 0, 0};  // local offset of the shape
  float friction = 0.5f;
  float bounciness = 0;

  void reflect(Reflector& r) override;
  // The shape in the object's frame, scaled by scale.
  virtual ShapeSpec shape(Vec3 scale) const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  void reflect(Reflector& r) override;
  ShapeSpec shape(Vec3 scale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void reflect(Reflector& r) override;
  ShapeSpec shape(Vec3 scale) const override;
};

class MeshCollider : public Collider {
 public:
  std::string mesh;  // a MeshLibrary name; empty: the MeshRenderer's mesh
  void reflect(Reflector& r) override;
  ShapeSpec shape(Vec3 scale) const override;
  // Triangles (three points each, object frame) given from code instead.
  void setTriangles(std::vector<Vec3> t) { triangles_ = std::move(t); }

 private:
  std::vector<Vec3> triangles_;
};

}  // namespace eng::physics3d
