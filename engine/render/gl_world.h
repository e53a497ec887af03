#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 backend of the 3D pass, owned by GlRenderer and
// drawn into the same context before the 2D list: sky, opaque meshes (lit, fogged),
// blended meshes, lines and particles. Meshes are uploaded on first draw and kept while
// their Mesh lives (a weak reference notices when it is gone); textures come from the
// 2D pass's picture cache.
#include <epoxy/gl.h>

#include <functional>
#include <memory>
#include <string>

#include "render/world.h"

namespace eng::render {

class GlWorldPass {
 public:
  // Null and error filled when the shaders do not build.
  static std::unique_ptr<GlWorldPass> create(std::function<GLuint(const std::string&)> textures,
                                             std::string& error);
  ~GlWorldPass();

  // Draws into the bound framebuffer of the given size in pixels; clears colour and depth.
  void draw(const WorldFrame& world, int width, int height);
  // The share of the window's resolution the world is drawn at (0.1..1; 1 unless set),
  // then stretched to the window. The 2D interface is drawn over it at full resolution
  // either way.
  void setScale(float scale);
  float scale() const;

  struct Stats {
    int drawCalls = 0;  // last frame
    int triangles = 0;  // last frame
    size_t meshesOnGpu = 0;
  };
  const Stats& stats() const;

  struct Impl;

 private:
  explicit GlWorldPass(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::render
