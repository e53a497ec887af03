/*
 * Chooses the camera that draws and converts points between world, viewport and screen. Enabled
 * cameras register themselves in a shared list of weak pointers, from which main() picks. The
 * conversions share one window size, so setWindowSize has to be current before they are used.
 * Screen conversions are chained through viewport space, where z stays the distance along the
 * camera's forward.
 */
#include "render/camera3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "core/engine.h"
#include "core/scene.h"

namespace eng::render {
namespace {

Vec2 gWindow{1280, 720};

// Cameras switched on, in the order they were (the engine has one scene at a time).
std::vector<std::weak_ptr<Component>>& cameras() {
  static std::vector<std::weak_ptr<Component>> list;
  return list;
}

// The scene's camera frame (x right, y up, z forward) to GL's eye space (z backward).
const Mat4 kFlipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));

}  // namespace

void Camera3D::reflect(Reflector& r) {
  field(r, "fieldOfView", fieldOfView);
  field(r, "near", nearPlane);
  field(r, "far", farPlane);
  field(r, "depth", depth);
  field(r, "viewport", viewport);
}

void Camera3D::onEnable() { cameras().push_back(weak_from_this()); }

void Camera3D::onDisable() {
  std::erase_if(cameras(), [this](const auto& w) { return w.expired() || w.lock().get() == this; });
}

Camera3D* Camera3D::main(Engine&) {
  Camera3D* best = nullptr;
  // With expired entries gone, lock() below yields a camera for each one left.
  std::erase_if(cameras(), [](const auto& w) { return w.expired(); });
  for (auto& w : cameras()) {
    auto* c = static_cast<Camera3D*>(w.lock().get());
    // The comparison is strict, so among equal depths the camera enabled first wins.
    if (c->activeAndEnabled() && !c->object().destroyed() && (!best || c->depth > best->depth))
      best = c;
  }
  return best;
}

void Camera3D::setWindowSize(Vec2 pixels) {
  // An empty size is ignored and the last one kept, since screenToViewport divides by it.
  if (pixels.x > 0 && pixels.y > 0) gWindow = pixels;
}

Vec2 Camera3D::windowSize() { return gWindow; }

float Camera3D::aspect() const {
  const float w = gWindow.x * viewport.z, h = gWindow.y * viewport.w;
  return h > 0 ? w / h : 1.f;
}

Mat4 Camera3D::viewMatrix() const {
  const GameObject& o = object();
  // The object's scale is left out, so it cannot distort the view.
  const Mat4 world = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation());
  return kFlipZ * glm::inverse(world);
}

Mat4 Camera3D::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
}

CameraState Camera3D::state() const {
  CameraState s;
  s.view = viewMatrix();
  s.projection = projectionMatrix();
  s.position = object().position();
  s.fovY = fieldOfView;
  s.nearPlane = nearPlane;
  s.farPlane = farPlane;
  s.viewport = viewport;
  return s;
}

Vec3 Camera3D::worldToViewport(Vec3 world) const {
  const Vec4 eye = viewMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * eye;
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -eye.z};
}

Vec3 Camera3D::viewportToWorld(Vec3 v) const {
  const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Undoes the projection: at distance z the view reaches z * t above and below the centre. With a
  // field of view of 60, t is about 0.577, so v.y = 1 at z = 10 lies 5.77 units up, and v.y = 0.5
  // lies on the axis.
  const Vec3 local{(2 * v.x - 1) * v.z * t * aspect(), (2 * v.y - 1) * v.z * t, v.z};
  const GameObject& o = object();
  return o.position() + o.rotation() * local;
}

Vec3 Camera3D::viewportToScreen(Vec3 v) const {
  return {(viewport.x + v.x * viewport.z) * gWindow.x,
          (1 - (viewport.y + v.y * viewport.w)) * gWindow.y, v.z};
}

Vec3 Camera3D::screenToViewport(Vec3 s) const {
  // Screen y runs down and viewport y up, hence the 1 - for y. With a viewport covering the right
  // half of a 1280 window, x = 960 gives 0.75, then (0.75 - 0.5) / 0.5 = 0.5, its middle.
  const float fx = s.x / gWindow.x, fy = 1 - s.y / gWindow.y;
  return {viewport.z > 0 ? (fx - viewport.x) / viewport.z : 0,
          viewport.w > 0 ? (fy - viewport.y) / viewport.w : 0, s.z};
}

Vec3 Camera3D::worldToScreen(Vec3 world) const { return viewportToScreen(worldToViewport(world)); }
Vec3 Camera3D::screenToWorld(Vec3 screen) const {
  return viewportToWorld(screenToViewport(screen));
}

void Camera3D::screenRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
  origin = screenToWorld({screen.x, screen.y, nearPlane});
  // A second point under the same pixel, one unit deeper; the difference between the two runs
  // along the ray.
  const Vec3 far = screenToWorld({screen.x, screen.y, nearPlane + 1});
  direction = glm::normalize(far - origin);
}

}  // namespace eng::render
