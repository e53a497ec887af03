/*
 * Sets the world's gravity when enabled and Earth's when disabled; writing the field in between
 * does not reach the world.
 */
#include "physics2d/gravity.h"

#include "physics2d/physics2d.h"

namespace eng::physics2d {

void Gravity2D::reflect(Reflector& r) { field(r, "gravity", gravity); }

void Gravity2D::onEnable() {
  if (auto* p = Physics2D::of(engine())) p->setGravity(toMetres(gravity));
}

void Gravity2D::onDisable() {
  if (auto* p = Physics2D::of(engine())) p->setGravity(kEarthGravity);
}

}  // namespace eng::physics2d
