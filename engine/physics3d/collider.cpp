/*
 * Describes collider components to the simulation as ShapeSpecs, with sizes and centres multiplied
 * by the object's scale. Switching a collider on or off is passed to Physics3D, if there is one.
 * Boxes and spheres are worked out from their own fields, while a mesh collider first has to find
 * its triangles.
 */
#include "physics3d/collider.h"

#include "core/log.h"
#include "physics3d/physics3d.h"
#include "render/mesh_library.h"
#include "render/mesh_renderer.h"

namespace eng::physics3d {

void Collider::reflect(Reflector& r) {
  field(r, "trigger", trigger);
  field(r, "center", center);
  field(r, "friction", friction);
  field(r, "bounciness", bounciness);
}

void Collider::onEnable() {
  if (auto* p = Physics3D::of(engine())) p->changed(object());
}

void Collider::onDisable() {
  if (auto* p = Physics3D::of(engine())) p->removed(*this);
}

void BoxCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  field(r, "size", size);
}

ShapeSpec BoxCollider::shape(Vec3 scale) const {
  ShapeSpec s;
  s.kind = ShapeSpec::Kind::Box;
  s.halfSize = size * scale * 0.5f;
  s.offset = center * scale;
  return s;
}

void SphereCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  field(r, "radius", radius);
}

ShapeSpec SphereCollider::shape(Vec3 scale) const {
  ShapeSpec s;
  s.kind = ShapeSpec::Kind::Sphere;
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) gives 1.
  s.radius = radius * std::max({scale.x, scale.y, scale.z});
  s.offset = center * scale;
  return s;
}

void MeshCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  field(r, "mesh", mesh);
}

// Triangles held by the collider come first, then the mesh it names, then the object's
// MeshRenderer. A named mesh that is not found does not fall back on the renderer.
ShapeSpec MeshCollider::shape(Vec3 scale) const {
  ShapeSpec s;
  s.kind = ShapeSpec::Kind::Mesh;
  s.offset = center * scale;
  if (!triangles_.empty()) {
    for (const Vec3& p : triangles_) s.triangles.push_back(p * scale);
    return s;
  }
  render::MeshPtr m;
  if (!mesh.empty()) {
    m = render::MeshLibrary::of(engine()).get(mesh);
  } else if (auto* mr = object().get<render::MeshRenderer>()) {
    m = mr->meshData();
    if (!m && !mr->mesh.empty()) m = render::MeshLibrary::of(engine()).get(mr->mesh);
  }
  if (!m) {
    log::warn("MeshCollider on " + object().path() + ": no mesh; it touches nothing");
    return s;
  }
  // Each index becomes a vertex of its own, as the spec wants three per triangle: 36 indices give
  // 12 triangles.
  s.triangles.reserve(m->indices.size());
  for (uint32_t i : m->indices) s.triangles.push_back(m->positions[i] * scale);
  return s;
}

}  // namespace eng::physics3d
