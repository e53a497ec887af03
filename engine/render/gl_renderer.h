#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 backend for the 2D pass. It draws into the
// window's GL context, which must be current while the renderer exists (create the
// renderer after the window, destroy it before).
//
// Pictures come from the AssetLocator (kind Sprite, then Texture) and are uploaded
// once, at the size they are drawn at: a big one (over 1024 pixels) shrunk to it, a
// small one with the mip levels such a draw samples and none above them; drawn larger
// later, a picture is loaded again. An unknown picture draws as a plain tinted quad.
// The pictures a new scene names are read ahead on a worker thread (picture_loader.h),
// within a memory budget, so the first draw of each (a turn change) only uploads it.
// Text is rasterised once per (font, size, bold, text, wrap width, alignment, line
// spacing) into a shared atlas texture, emptied when full or the scene changes (and
// made taller, up to 1024 x 1024, when one screen's labels fill it); labels too tall for it get
// their own texture, least recently used first out beyond a byte budget (a full atlas is
// emptied; the frame then starts over once, so it is still redrawn only where it
// changed). Colour comes from the tint, so a colour tween re-rasterises nothing.
// Pictures, text and plain quads share one cheap shader, panels and fills have their
// own (gl_program.h): a draw call per run of one shader and one picture.
//
// Frames are drawn into an offscreen target that keeps them: a frame redraws only the
// rectangles where its list differs from the last one (see damage.h), clipped with a
// scissor, and the whole target is then copied to the window. On a software renderer
// the pixels are the cost, so a hover fade redraws a button, not the screen.
// A command that looks as it did last frame keeps last frame's quad (its vertices are
// copied, nothing is looked up or laid out again). Where the changed rectangles alone are
// shown, they go to the window in a few larger copies (each copy is a round trip to the
// display server).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "render/renderer.h"

struct SDL_Window;

namespace eng {
class Engine;
}

namespace eng::render {

class GlRenderer : public Renderer {
 public:
  // engine (may be null) gives the AssetLocator service, looked up on each load.
  // Returns null and fills error when the shaders do not build.
  static std::unique_ptr<GlRenderer> create(SDL_Window* window, const Engine* engine,
                                            std::string* error = nullptr);
  ~GlRenderer() override;

  void draw(const DrawList& list) override;
  // The 3D pass (gl_world.h); the next draw(list) goes over it.
  void drawWorld(const WorldFrame& world) override;
  void present() override;
  bool capture(const std::filesystem::path& png) override;
  Vec2 measureText(const std::string& font, float size, std::string_view text,
                   float wrapWidth) override;
  Vec2 measureText(const std::string& font, float size, bool bold, std::string_view text,
                   float wrapWidth) override;
  bool isNull() const override { return false; }
  void releasePictures() override;
  void preparePictures(const std::vector<std::string>& names) override;
  // Waits until the worker has read what preparePictures queued (tests, benchmarks).
  void waitForPreparedPictures();

  struct Stats {
    int drawCalls = 0;          // last frame
    int stateChanges = 0;       // last frame: switches of shader or texture between its draws
    int quads = 0;              // last frame
    int labelsRasterised = 0;   // last frame (text cache misses)
    int textAtlasResets = 0;    // since start
    size_t textCacheBytes = 0;  // labels with their own texture
    size_t textCacheEntries = 0;
    size_t pixelsRedrawn = 0;   // last frame: the changed rectangles' area
    size_t pictureBytes = 0;    // textures of the pictures held, every level
    size_t textAtlasBytes = 0;  // the text atlas's texture (it grows when a screen needs)
    // Last frame: changed rectangles cleared before their commands were drawn (one under
    // an opaque picture, a screen's background, is not: the picture replaces it all).
    int boxesCleared = 0;
    int picturesPrepared = 0;  // since start: pictures whose pixels were read ahead
  };
  const Stats& stats() const;
  void setTextCacheBudget(size_t bytes);
  // The share of the window's resolution the 3D world is drawn at (the 2D interface
  // always gets the full one), 1 unless set. Below 1 the world is stretched to the
  // window afterwards, which on a software rasteriser (llvmpipe) costs more than the
  // pixels it saves.
  void setWorldScale(float scale);
  float worldScale() const;
  // The 3D pass's last frame (zero before the first world is drawn).
  struct WorldStats {
    int drawCalls = 0;
    int triangles = 0;
  };
  WorldStats worldStats() const;
  // e.g. "OpenGL 4.5 (Core Profile) Mesa 22.3.6" or "OpenGL ES 3.2 Mesa ...".
  std::string glVersion() const;

  struct Impl;

 private:
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng::render
