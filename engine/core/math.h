#pragma once
// Vector and colour types shared by every module.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
};

// Rotation from Euler angles in degrees (applied Z, then X, then Y, like most editors).
Quat eulerDegrees(Vec3 degrees);
Vec3 toEulerDegrees(Quat q);

}  // namespace eng
