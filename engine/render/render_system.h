#pragma once
// Draws the frame's DrawList (the service eng::render::DrawList, filled by the UI
// in its own render step, which runs before this one) and presents it.
//
// A frame whose list is unchanged since the last presented one is neither drawn nor
// presented, unless a redraw was requested (window exposed or resized). After such
// a skipped frame the main loop may sleep until the next event instead of spinning.
//
// The main loop, roughly:
//   while (window.pumpEvents(input)) {
//     if (window.takeRedrawRequest()) renderSystem.requestRedraw();
//     drawList.windowSize = window.drawableSize();
//     engine.frame(dt);  // the UI fills the list; this system draws and presents
//     if (renderSystem.lastFrameSkipped()) window.waitForEvent(16);
//   }
//
// With an active 3D camera (the WorldFrame service, filled by WorldSystem, is active)
// every frame draws the world and then the 2D list over it; none is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine.h"
#include "render/renderer.h"

namespace eng::render {

class RenderSystem : public System {
 public:
  explicit RenderSystem(Renderer& renderer) : renderer_(renderer) {}

  void render(Engine& engine) override;
  void endFrame(Engine& engine) override;
  // The last scene's pictures go (and a request of prepareScenePictures with them).
  void sceneReplaced(Engine& engine) override;
  // After the next drawn frame, the scene's pictures that frame did not draw (hidden ones:
  // the next turns', a card's back) go to the renderer to be read ahead on its worker,
  // within its memory budget (Renderer::preparePictures). For a scene whose hidden pictures
  // are shown soon (an exercise's turns); a screen whose hidden ones may never be (the
  // map's help pages) does not ask, as their pixels would be held for nothing.
  void prepareScenePictures();
  // 0 while a redraw is due or a 3D world is shown (it moves every frame).
  std::optional<double> nextWakeUp(const Engine& engine) const override;

  // The next frame is drawn even if its list is unchanged.
  void requestRedraw() { redraw_ = true; }

  // True when the last frame drew and presented nothing.
  bool lastFrameSkipped() const { return skipped_; }
  // True while a 3D camera draws: every frame changes, the loop must not wait for input.
  bool drawsWorld() const { return world_; }
  uint64_t framesPresented() const { return presented_; }
  uint64_t framesSkipped() const { return skippedCount_; }
  // Seconds from process start to the first presented frame (once there was one).
  std::optional<double> firstPresentSeconds() const { return firstPresent_; }
  // Wall seconds the last frame spent drawing its list (the GL calls; a software renderer
  // rasterises later) and presenting it (where a software renderer finishes its pixels
  // and the display server copies them); 0 for a frame that was skipped.
  double lastDrawSeconds() const { return drawSeconds_; }
  double lastPresentSeconds() const { return presentSeconds_; }

  Renderer& renderer() { return renderer_; }

 private:
  void prepareHidden(Engine& engine, const DrawList& drawn);

  Renderer& renderer_;
  uint64_t lastHash_ = 0;
  bool hasLast_ = false;
  bool redraw_ = false;
  bool drewThisFrame_ = false;
  bool skipped_ = false;
  bool world_ = false;
  bool prepareDue_ = false;
  uint64_t presented_ = 0;
  uint64_t skippedCount_ = 0;
  std::optional<double> firstPresent_;
  double drawSeconds_ = 0, presentSeconds_ = 0;
};

// Every picture (sprite or texture name) the scene's components name, active or not, each
// once, in the order of the scene's objects.
std::vector<std::string> scenePictures(const Scene& scene);

// Seconds since this process started (from the kernel's start time on Linux, else
// since the engine library was loaded).
double secondsSinceProcessStart();

}  // namespace eng::render
