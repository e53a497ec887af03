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
// The 3D pass (world.h) has its own command list: a frame with a 3D camera calls
// drawWorld first, then draw, which lays the 2D list over the world without clearing.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "render/draw_list.h"
#include "render/world.h"

namespace eng::render {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws a whole frame into the back buffer (clears first).
  virtual void draw(const DrawList& list) = 0;
  // Draws the 3D world into the back buffer (sky first, so it clears) for the frame
  // whose draw(list) comes next; that draw then keeps the world under the 2D list.
  virtual void drawWorld(const WorldFrame& world) = 0;
  // Shows the last drawn frame (swaps buffers).
  virtual void present() = 0;
  // Saves the last drawn frame as a PNG (whole window, opaque). Parent folders are
  // created. False when it could not be written.
  virtual bool capture(const std::filesystem::path& png) = 0;
  // Size in pixels of text as it would be laid out: font asset name (empty: the
  // theme's), size in pixels, UTF-8 text; wrapWidth > 0 wraps at that width.
  virtual Vec2 measureText(const std::string& font, float size, std::string_view text,
                           float wrapWidth) = 0;
  // The same in the face a label of that boldness is drawn with (bold text is wider).
  // A backend that has one face for both measures as above.
  virtual Vec2 measureText(const std::string& font, float size, bool bold, std::string_view text,
                           float wrapWidth) {
    (void)bold;
    return measureText(font, size, text, wrapWidth);
  }
  // True for the headless backend (nothing reaches a screen).
  virtual bool isNull() const = 0;
  // Lets go of the pictures loaded so far (a scene was replaced): the next screen
  // loads what it draws, and the last one's pictures don't add to its memory.
  virtual void releasePictures() {}
  // The pictures (sprite names) the scene just started may draw, hidden ones included: a
  // backend may read them ahead of need, so their first draw does not wait for a decode.
  virtual void preparePictures(const std::vector<std::string>& /*names*/) {}
};

}  // namespace eng::render
