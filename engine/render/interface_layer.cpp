/*
 * Keeps an offscreen RGBA texture inside a framebuffer and copies chosen rectangles of it onto
 * another target. bind() makes the texture or reuses it and tells the caller whether its old
 * content survived; lay() turns boxes into triangles and blends the matching texels over the
 * target bound at that moment. disjointCover() prepares the boxes, since blending a translucent
 * pixel twice would make it too opaque. GL objects are made on the first bind() and freed by
 * drop() and the destructor, so these calls need the GL context current.
 */
#include "render/interface_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/log.h"
#include "render/gl_program.h"

namespace eng::render {
namespace {

// Positions in the target's pixels (origin bottom left); the texel under each pixel,
// unfiltered: the layer is the target's size.
constexpr const char* kVertex = R"(
in vec2 aPos;
uniform vec2 uSize;
out vec2 vUv;
void main() {
  vUv = aPos / uSize;
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D uLayer;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uLayer, vUv); }
)";

// The comparisons are strict, so boxes exactly gap apart stay separate: with gap 6, a box ending
// at x = 10 is near one starting at 15 (9 < 10) but not one starting at 16.
bool near(const Box& a, const Box& b, float gap) {
  return a.x0 - gap < b.x1 && b.x0 - gap < a.x1 && a.y0 - gap < b.y1 && b.y0 - gap < a.y1;
}

}  // namespace

// Between rounds no two boxes in out are near each other. Each new box absorbs the ones it is near
// and only then joins out, which keeps that true.
std::vector<Box> disjointCover(const std::vector<Box>& boxes, float gap) {
  std::vector<Box> out;
  for (Box b : boxes) {
    if (b.empty()) continue;
    // A merged box may now reach others: keep merging until none is near.
    for (size_t i = 0; i < out.size();) {
      if (near(out[i], b, gap)) {
        b.add(out[i]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        // The grown box may now reach entries already passed, so the scan starts over; out has
        // just lost an entry, so this ends.
        i = 0;
      } else {
        ++i;
      }
    }
    out.push_back(b);
  }
  return out;
}

InterfaceLayer::~InterfaceLayer() {
  drop();
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The program and vertex buffer stay, so a later bind() only rebuilds the texture. Zeroed names
// make a repeated call harmless and turn held() false.
void InterfaceLayer::drop() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  w_ = h_ = 0;
}

bool InterfaceLayer::makeProgram() {
  std::string error;
  program_ = linkProgram(kVertex, kFragment, {"aPos"}, error);
  if (!program_) {
    log::error("render: the interface layer's shader does not build: " + error);
    return false;
  }
  size_ = glGetUniformLocation(program_, "uSize");
  layer_ = glGetUniformLocation(program_, "uLayer");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return true;
}

// After a failure this returns true at once and binds nothing, so the caller draws into whatever
// target is already bound.
bool InterfaceLayer::bind(int w, int h) {
  if (failed_) return true;
  if (fbo_ && w == w_ && h == h_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return false;
  }
  drop();
  if (!program_ && !makeProgram()) {
    failed_ = true;
    return true;
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // No pixels are uploaded, so the content is undefined until the caller clears and draws it;
  // hence the true at the end.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("render: the interface layer cannot be drawn into; drawing over the world");
    drop();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    failed_ = true;
    return true;
  }
  // Recorded only once the framebuffer is complete, as the early return above compares against it.
  w_ = w, h_ = h;
  return true;
}

void InterfaceLayer::lay(const std::vector<Box>& boxes, Vec2 listSize) {
  if (!fbo_ || boxes.empty() || listSize.x <= 0 || listSize.y <= 0) return;
  vertices_.clear();
  const float w = static_cast<float>(w_), h = static_cast<float>(h_);
  // List units to layer pixels. With a list 640 × 360 on a layer 1280 × 720 both are 2: a box from
  // 10 to 20 on each axis covers x 19 to 41 and, flipped to a bottom-left origin, y 679 to 701.
  const float sx = w / listSize.x, sy = h / listSize.y;
  for (const Box& b : boxes) {
    // The box's pixels a pixel wider, as the interface draws them (filtered edges).
    const float x0 = std::max(0.f, std::floor(b.x0 * sx) - 1);
    const float x1 = std::min(w, std::ceil(b.x1 * sx) + 1);
    const float y0 = h - std::min(h, std::ceil(b.y1 * sy) + 1);
    const float y1 = h - std::max(0.f, std::floor(b.y0 * sy) - 1);
    // Clamping leaves nothing of a box that lies well outside the layer.
    if (x1 <= x0 || y1 <= y0) continue;
    // Two triangles, six x, y pairs per box, which is why the draw call halves the float count.
    vertices_.insert(vertices_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
  }
  if (vertices_.empty()) return;
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // the layer is premultiplied
  glUseProgram(program_);
  // Positions are divided by the layer's size, so the viewport must already span that size for
  // texels to meet their own pixels.
  glUniform2f(size_, static_cast<float>(w_), static_cast<float>(h_));
  glUniform1i(layer_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 2));
  glBindVertexArray(0);
}

}  // namespace eng::render
