#pragma once
// Gathers the 3D scene into the frame's WorldFrame (the service eng::render::WorldFrame)
// in the render step: the main camera (Camera3D::main), sky, fog, light, every visible
// MeshRenderer whose world bounds meet the camera's view and lie nearer than where fog
// hides everything (the rest are counted as culled), lines and particles. With fog the
// sky under the horizon takes the fog's colour, so what fog culling leaves out is not
// missed. RenderSystem then draws it under the 2D list.
//
//   eng::render::registerComponents3D();     // once: Camera3D, MeshRenderer, ...
//   eng::render::WorldSystem::install(engine);  // before RenderSystem is added
#include "core/engine.h"
#include "render/world.h"

namespace eng::render {

void registerComponents3D();

class WorldSystem : public System {
 public:
  // Adds the system and the WorldFrame service (again: returns the one there is).
  static WorldSystem& install(Engine& engine);

  void render(Engine& engine) override;
  void sceneReplaced(Engine& engine) override;

  const WorldFrame& frame() const { return *frame_; }

 private:
  std::shared_ptr<WorldFrame> frame_;
};

// Six planes of a view-projection matrix; true when the box may be in view.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProjection);
  bool intersects(const Bounds& b) const;
};

}  // namespace eng::render
