#include "render/gl_world.h"

namespace eng::render {

struct GlWorldPass::Impl {
  std::function<GLuint(const std::string&)> textures;
  Stats stats;
};

std::unique_ptr<GlWorldPass> GlWorldPass::create(std::function<GLuint(const std::string&)> t,
                                                 std::string&) {
  auto impl = std::make_unique<Impl>();
  impl->textures = std::move(t);
  return std::unique_ptr<GlWorldPass>(new GlWorldPass(std::move(impl)));
}

GlWorldPass::GlWorldPass(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlWorldPass::~GlWorldPass() = default;

void GlWorldPass::draw(const WorldFrame& world, int width, int height) {
  glViewport(0, 0, width, height);
  const Color c = world.sky.horizon;
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const GlWorldPass::Stats& GlWorldPass::stats() const { return impl_->stats; }

}  // namespace eng::render
