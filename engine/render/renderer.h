#pragma once
// The one drawing interface the app talks to. A backend draws a frame's DrawList,
// shows it, measures text the way it will draw it, and saves screenshots.
//
// Conventions shared by every backend:
// - Coordinates are the DrawList's pixels (origin top left); the backend maps
//   list.windowSize onto the whole drawable.
// - Sprite UVs: (0,0) is the top-left texel of the picture, v grows downward.
// - Colours are straight (not premultiplied); tint.a is the command's opacity.
//
// A 3D pass will slot in before the 2D pass later (meshes, light, fog, sky, lines);
// it will get its own command list next to DrawList rather than widen this one.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/math.h"
#include "render/draw_list.h"

namespace eng::render {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws a whole frame into the back buffer (clears first).
  virtual void draw(const DrawList& list) = 0;
  // Shows the last drawn frame (swaps buffers).
  virtual void present() = 0;
  // Saves the last drawn frame as a PNG (whole window, opaque). Parent folders are
  // created. False when it could not be written.
  virtual bool capture(const std::filesystem::path& png) = 0;
  // Size in pixels of text as it would be laid out: font asset name (empty: the
  // theme's), size in pixels, UTF-8 text; wrapWidth > 0 wraps at that width.
  virtual Vec2 measureText(const std::string& font, float size, std::string_view text,
                           float wrapWidth) = 0;
  // True for the headless backend (nothing reaches a screen).
  virtual bool isNull() const = 0;
};

}  // namespace eng::render
