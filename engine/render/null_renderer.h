#pragma once
// The headless backend: nothing reaches a screen. It keeps the last frame for tests
// to inspect, counts frames, and measures text with fixed proportions (0.55 × size
// per code point, lines 1.25 × size apart) using the same line breaking as the real
// backend. capture() writes a PNG of the frame's size filled with its clear colour,
// so scripted screenshots also work headless. The 3D world is kept as it came.
#include <cstdint>

#include "render/renderer.h"

namespace eng::render {

class NullRenderer : public Renderer {
 public:
  void draw(const DrawList& list) override;
  void drawWorld(const WorldFrame& world) override;
  void present() override { ++framesPresented_; }
  bool capture(const std::filesystem::path& png) override;
  Vec2 measureText(const std::string& font, float size, std::string_view text,
                   float wrapWidth) override;
  using Renderer::measureText;  // bold measures as regular at fixed proportions
  bool isNull() const override { return true; }

  const DrawList& lastFrame() const { return last_; }
  // The 3D world of the last frame that had one (what was drawn and culled).
  const WorldFrame& lastWorld() const { return lastWorld_; }
  uint64_t worldsDrawn() const { return worldsDrawn_; }
  uint64_t framesDrawn() const { return framesDrawn_; }
  uint64_t framesPresented() const { return framesPresented_; }

  static constexpr float kAdvance = 0.55f;     // × size, per code point
  static constexpr float kLineHeight = 1.25f;  // × size

 private:
  DrawList last_;
  WorldFrame lastWorld_;
  uint64_t worldsDrawn_ = 0;
  uint64_t framesDrawn_ = 0;
  uint64_t framesPresented_ = 0;
};

}  // namespace eng::render
