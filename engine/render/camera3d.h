#pragma once
// The perspective camera of the 3D pass. The object's position is the eye; it looks
// along the object's forward (+z) with its up (+y). While an active, enabled Camera3D
// exists the frame draws the 3D world (the highest `depth` wins when there are several)
// under the 2D interface, and the frame loop keeps drawing every frame.
//
//   {"type": "Camera3D", "fieldOfView": 60, "near": 0.3, "far": 3000}
//
// Conversions. Screen points are window pixels (origin top left, as the pointer);
// viewport points are fractions of the camera's viewport (0,0 bottom left, 1,1 top
// right) with z the distance from the camera along its forward, in scene units (as
// the components of the flight scenes use them); world points are scene units.
#include "core/component.h"
#include "core/math.h"
#include "render/world.h"

namespace eng::render {

class Camera3D : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 2000;
  int depth = 0;  // among several cameras, the highest draws
  // Part of the window drawn into: x, y, width, height as fractions (y from the bottom).
  Vec4 viewport{0, 0, 1, 1};

  void reflect(Reflector& r) override;

  // The camera that draws this frame (highest depth among the active ones), or null.
  static Camera3D* main(Engine& engine);

  // Window size in pixels the conversions use; WorldSystem sets it each frame from the
  // DrawList (1280×720 until then).
  static void setWindowSize(Vec2 pixels);
  static Vec2 windowSize();

  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;
  CameraState state() const;

  Vec3 worldToViewport(Vec3 world) const;
  Vec3 viewportToWorld(Vec3 viewport) const;
  Vec3 worldToScreen(Vec3 world) const;   // z: distance along forward, as viewport's
  Vec3 screenToWorld(Vec3 screen) const;  // z: distance along forward
  Vec3 screenToViewport(Vec3 screen) const;
  Vec3 viewportToScreen(Vec3 viewport) const;
  // The ray from the eye through a screen point: origin on the near plane, unit direction.
  void screenRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng::render
