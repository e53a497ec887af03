/*
 * Composes a small turn onto the object's local rotation at each update, renormalising so that
 * rounding errors don't build up.
 */
#include "flight/rotating_script.h"

#include <glm/gtc/quaternion.hpp>

#include "core/object.h"

namespace lumira {

void RotatingScript::update(float) {
  const eng::Vec3 eixo{xRotation, yRotation, zRotation};
  // Normalising a zero axis would put NaN into the rotation.
  if (glm::length(eixo) <= 0) return;
  eng::GameObject& o = object();
  o.localRotation = glm::normalize(
      o.localRotation * glm::angleAxis(glm::radians(SpeedRotation), glm::normalize(eixo)));
}

}  // namespace lumira
