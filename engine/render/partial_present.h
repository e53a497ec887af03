#pragma once
// Showing only the changed rectangles of a frame, where the platform allows it: X11
// with GLX_MESA_copy_sub_buffer, on a software renderer (which pays for every pixel
// it shows; a GPU swaps whole frames for free and wants its vsync). Nothing is ever
// swapped then, so the back buffer keeps the last frame and is redrawn only where it
// changed.
#include <memory>

namespace eng::render {

class PartialPresent {
 public:
  // For the current context; nullptr where partial showing isn't available.
  static std::unique_ptr<PartialPresent> forCurrentContext();
  virtual ~PartialPresent() = default;
  // Copies a rectangle of the back buffer to the window, in GL window pixels (origin
  // bottom left).
  virtual void copy(int x, int y, int width, int height) = 0;
};

}  // namespace eng::render
