/*
 * Stands in for a real backend by copying each draw list and world frame it is given and counting
 * them. Captures and text measurements are computed from plain arithmetic, so they come out the
 * same on every run.
 */
#include "render/null_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/png_file.h"
#include "render/text_layout.h"

namespace eng::render {
namespace {

class FixedMetrics : public TextMetrics {
 public:
  explicit FixedMetrics(float size) : size_(size) {}
  int faceFor(char32_t) override { return 0; }
  float width(int, std::string_view utf8) override {
    return NullRenderer::kAdvance * size_ * static_cast<float>(countCodePoints(utf8));
  }
  float lineHeight() override { return NullRenderer::kLineHeight * size_; }

 private:
  float size_;
};

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in the byte; 0.5 gives 127.5,
// which rounds to 128.
uint8_t channel(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

void NullRenderer::draw(const DrawList& list) {
  last_ = list;
  ++framesDrawn_;
}

bool NullRenderer::capture(const std::filesystem::path& png) {
  const int w = static_cast<int>(std::lround(last_.windowSize.x));
  const int h = static_cast<int>(std::lround(last_.windowSize.y));
  if (w <= 0 || h <= 0) return false;
  const Color& c = last_.clearColor;
  // Alpha is fixed at 255, so the picture is opaque whatever the clear colour's alpha.
  const uint8_t px[4] = {channel(c.r), channel(c.g), channel(c.b), 255};
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = px[i % 4];
  return savePng(png, w, h, rgba.data(), false);
}

Vec2 NullRenderer::measureText(const std::string&, float size, std::string_view text,
                               float wrapWidth) {
  // At size 20, five code points measure 0.55 * 20 * 5 = 55 wide and a line is 25 high.
  FixedMetrics metrics(size);
  const TextLayout layout = layoutText(text, wrapWidth, 1, metrics);
  return {layout.width, layout.height};
}

void NullRenderer::drawWorld(const WorldFrame& world) {
  lastWorld_ = world;
  ++worldsDrawn_;
}

}  // namespace eng::render
