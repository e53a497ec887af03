/*
 * Converts between Euler degrees and quaternions, going back through a rotation matrix.
 */
#include "core/math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Quat eulerDegrees(Vec3 d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 toEulerDegrees(Quat q) {
  // Inverse of eulerDegrees (Y * X * Z order).
  const Mat4 m = glm::mat4_cast(q);
  float x, y, z;
  const float sx = -m[2][1];
  // Near ±90 degrees of X, Y and Z turn about one axis, so Y takes the whole turn: (90, 50, 20)
  // returns as (90, 30, 0).
  if (sx > 0.9999f) {
    x = glm::half_pi<float>();
    y = std::atan2(m[1][0], m[0][0]);
    z = 0;
  } else if (sx < -0.9999f) {
    x = -glm::half_pi<float>();
    y = std::atan2(-m[1][0], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.f;
    // A tiny negative such as -1e-6 rounds to exactly 360 above; this makes it 0.
    if (deg[i] >= 360.f) deg[i] -= 360.f;
  }
  return deg;
}

}  // namespace eng
