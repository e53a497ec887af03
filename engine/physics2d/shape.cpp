/*
 * Turns 2D shape components into a ShapeSpec in metres and registers them with Physics2D as they
 * are switched on and off, which does nothing when the engine has no Physics2D. Each spec() starts
 * from baseSpec() and adds its own kind and size.
 */
#include "physics2d/shape.h"

#include <algorithm>

#include "physics2d/physics2d.h"

namespace eng::physics2d {

void Shape2D::reflect(Reflector& r) {
  field(r, "trigger", trigger);
  field(r, "offset", offset);
  field(r, "friction", friction);
  field(r, "bounciness", bounciness);
}

void Shape2D::onEnable() {
  if (auto* p = Physics2D::of(engine())) p->add(*this);
}

void Shape2D::onDisable() {
  if (auto* p = Physics2D::of(engine())) p->remove(*this);
}

namespace {
ShapeSpec baseSpec(const Shape2D& s, Vec2 scale) {
  ShapeSpec spec;
  spec.offset = toMetres(s.offset * scale);
  spec.sensor = s.trigger;
  spec.friction = s.friction;
  spec.restitution = s.bounciness;
  return spec;
}
}  // namespace

void BoxShape2D::reflect(Reflector& r) {
  Shape2D::reflect(r);
  field(r, "size", size);
}

ShapeSpec BoxShape2D::spec(Vec2 scale) const {
  ShapeSpec spec = baseSpec(*this, scale);
  spec.kind = ShapeSpec::Kind::Box;
  spec.halfSize = toMetres(size * scale) * 0.5f;
  return spec;
}

void CircleShape2D::reflect(Reflector& r) {
  Shape2D::reflect(r);
  field(r, "radius", radius);
}

ShapeSpec CircleShape2D::spec(Vec2 scale) const {
  ShapeSpec spec = baseSpec(*this, scale);
  spec.kind = ShapeSpec::Kind::Circle;
  // A circle cannot stretch, so the larger axis scale wins: radius 50 at scale (1, 2) gives 1 m.
  spec.radius = radius * std::max(scale.x, scale.y) / kPixelsPerMetre;
  return spec;
}

}  // namespace eng::physics2d
